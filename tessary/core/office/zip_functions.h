#pragma once

#include <zip.h>

namespace qd::tessary {

// The libzip calls the office archive makes. libzip (and the libcrypto it needs) is loaded with
// the first archive, from the module beside the application library: "qd_office_zip_functions"
// in "libqd_office_zip.so" gives this table.
struct ZipFunctions {
    decltype(&::zip_error_init) errorInit;
    decltype(&::zip_error_fini) errorFini;
    decltype(&::zip_error_strerror) errorText;
    decltype(&::zip_source_buffer_create) sourceBufferCreate;
    decltype(&::zip_source_free) sourceFree;
    decltype(&::zip_open_from_source) openFromSource;
    decltype(&::zip_discard) discard;
    decltype(&::zip_strerror) archiveErrorText;
    decltype(&::zip_get_num_entries) entryCount;
    decltype(&::zip_stat_init) statInit;
    decltype(&::zip_stat_index) statIndex;
    decltype(&::zip_file_get_external_attributes) externalAttributes;
    decltype(&::zip_fopen_index) openIndex;
    decltype(&::zip_fread) read;
    decltype(&::zip_fclose) close;
    decltype(&::zip_file_strerror) fileErrorText;
};

using ZipFunctionsEntry = const ZipFunctions* (*)();
inline constexpr const char* kOfficeZipModule = "libqd_office_zip.so";
inline constexpr const char* kOfficeZipEntry = "qd_office_zip_functions";

}  // namespace qd::tessary
