#!/bin/sh
# The application library binds its own symbols at link time (-Bsymbolic). A mutable variable of
# vague linkage (an `inline` static member or namespace variable, a static local of an inline
# function) would then exist twice: once in the library, once in every program that uses it, and a
# value set on one side would not be seen on the other. This lists such variables of our own
# namespace that the library exports from a writable section; any is an error.
set -eu
library="$1"
writable=$(readelf -SW "$library" | sed -n 's/^ *\[ *\([0-9]*\)\] \(\.data\|\.bss\|\.tbss\|\.tdata\) .*/\1/p' | tr '\n' ' ')
found=$(readelf -sW --dyn-syms "$library" |
    awk -v sections=" $writable " '($4 == "OBJECT" || $4 == "TLS") && ($5 == "WEAK" || $5 == "UNIQUE") &&
        index(sections, " " $7 " ") { print $8 }' |
    c++filt | grep -E '^(guard variable for )?qd::' | sort -u || true)
if [ -n "$found" ]; then
    echo "Mutable statics of vague linkage in $library (define them in a .cpp file):"
    echo "$found"
    exit 1
fi
echo "No mutable statics of vague linkage in $library"
