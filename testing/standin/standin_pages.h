#pragma once

namespace qd::test {

class RestGateway;

// The product web site's two agreement pages, as the stand-in serves them beside its API: the user
// agreement at "/user.html" and the privacy policy at "/private.html", and both again under
// "/assist/" (the addresses the external network uses).
void installAgreementPages(RestGateway& gateway);

}  // namespace qd::test
