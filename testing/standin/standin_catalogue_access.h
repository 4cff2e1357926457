#pragma once

#include "framework/core/json.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <span>
#include <string>
#include <utility>

namespace qd::framework {
class Endpoint;
}

namespace qd::test {

class RestGateway;
class StandInBackend;
struct HttpRequest;
struct StandInAccount;

// What the catalogue's handlers share: reading a caller's merchant section, request bodies and
// path arguments, the subject check, and installing a table of routes.
namespace catalogue {

// The member of an object, null when absent or when `object` is no object.
const framework::Json& at(const framework::Json& object, const std::string& key);
std::string merchantOf(const StandInAccount& account);
// The caller's merchant section of the catalogue.
const framework::Json& sectionOf(const StandInBackend& backend, const StandInAccount& account);
// A list of the object, or an empty one.
framework::Json listAt(const framework::Json& object, const std::string& key);
// The request's JSON object body; 400 otherwise.
framework::Json body(const HttpRequest& request);
// A number member as an integer; 400 otherwise.
qint64 integerOf(const framework::Json& object, const char* key);
// The decimal path arguments after the endpoint's own path; 400 when one is not a number or none.
QList<qint64> pathArgs(const HttpRequest& request, const framework::Endpoint& endpoint);
bool contains(const framework::Json& list, qint64 id);
// Subjects (by user id) of the research sample in the caller's projects pass; others answer 403,
// an unknown one 404.
void requireSubject(const StandInBackend& backend, const StandInAccount& caller, qint64 userId);

using CatalogueHandler = framework::Json (*)(StandInBackend&, const HttpRequest&);

struct CatalogueRoute {
    const char* method;
    QString path;
    CatalogueHandler handler;
};

// The endpoint's path followed by "/*".
QString below(const framework::Endpoint& endpoint);
// One gateway route per row, answered through the backend's envelope and session rules.
void installRoutes(StandInBackend& backend, RestGateway& gateway, std::span<const CatalogueRoute> routes);

}  // namespace catalogue
}  // namespace qd::test
