#include "testing/http_request.h"

#include "framework/core/errors.h"

#include <gtest/gtest.h>

namespace qd::test {
namespace {

HttpRequest multipartRequest(const QByteArray& contentType, const QByteArray& body) {
    HttpRequest request;
    request.method = "POST";
    request.headers = {{"content-type", contentType}};
    request.body = body;
    return request;
}

struct ExpectedPart {
    QString name;
    QString fileName;  // null: not a file part
    QByteArray contentType;
    QByteArray body;
};

struct MultipartCase {
    const char* name;
    QByteArray contentType;
    QByteArray body;
    QList<ExpectedPart> parts;
};

void PrintTo(const MultipartCase& c, std::ostream* os) {
    *os << c.name;
}

class MultipartParsing : public ::testing::TestWithParam<MultipartCase> {};

TEST_P(MultipartParsing, YieldsPartsInOrder) {
    const MultipartCase& c = GetParam();
    const QList<MultipartPart> parts = multipartRequest(c.contentType, c.body).multipartParts();
    ASSERT_EQ(parts.size(), c.parts.size());
    for (qsizetype i = 0; i < parts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(parts[i].name, c.parts[i].name);
        EXPECT_EQ(parts[i].isFile(), !c.parts[i].fileName.isNull());
        EXPECT_EQ(parts[i].fileName, c.parts[i].fileName);
        EXPECT_EQ(parts[i].contentType, c.parts[i].contentType);
        EXPECT_EQ(parts[i].body, c.parts[i].body);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MultipartParsing,
    ::testing::Values(
        MultipartCase{"FourUploadParts",
                      "multipart/form-data; boundary=XyZ",
                      "--XyZ\r\n"
                      "Content-Disposition: form-data; name=\"file\"; filename=\"scan 1.pdf\"\r\n"
                      "Content-Type: application/pdf\r\n\r\n"
                      "%PDF\r\n--not-a-boundary\r\n"
                      "--XyZ\r\n"
                      "Content-Disposition: form-data; name=\"fileName\"\r\n\r\n"
                      "scan 1.pdf\r\n"
                      "--XyZ\r\n"
                      "Content-Disposition: form-data; name=\"path\"\r\n\r\n"
                      "C:\\docs\\scan 1.pdf\r\n"
                      "--XyZ\r\n"
                      "Content-Disposition: form-data; name=\"Content-Type\"\r\n\r\n"
                      "multipart/form-data\r\n"
                      "--XyZ--\r\n",
                      {{"file", "scan 1.pdf", "application/pdf", "%PDF\r\n--not-a-boundary"},
                       {"fileName", QString(), "", "scan 1.pdf"},
                       {"path", QString(), "", "C:\\docs\\scan 1.pdf"},
                       {"Content-Type", QString(), "", "multipart/form-data"}}},
        MultipartCase{"QuotedBoundaryPreambleAndEmptyFileName",
                      "Multipart/Form-Data; charset=utf-8; boundary=\"a;b\"",
                      "ignored preamble\r\n--a;b\r\n"
                      "content-disposition: form-data; filename=\"\"; name=\"blob\"\r\n\r\n"
                      "\r\n--a;b--",
                      {{"blob", QString(""), "", ""}}},
        MultipartCase{"NoParts", "multipart/form-data; boundary=q", "--q--\r\n", {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct MalformedCase {
    const char* name;
    QByteArray contentType;
    QByteArray body;
};

void PrintTo(const MalformedCase& c, std::ostream* os) {
    *os << c.name;
}

class MalformedMultipart : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedMultipart, Throws) {
    const MalformedCase& c = GetParam();
    EXPECT_THROW(multipartRequest(c.contentType, c.body).multipartParts(), framework::Error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedMultipart,
    ::testing::Values(MalformedCase{"NotMultipart", "application/json", "{}"},
                      MalformedCase{"NoBoundary", "multipart/form-data", "--x\r\n\r\nv\r\n--x--"},
                      MalformedCase{"NoClosingBoundary", "multipart/form-data; boundary=x",
                                    "--x\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\nvalue"},
                      MalformedCase{"NoOpeningBoundary", "multipart/form-data; boundary=x", "value\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HttpRequest, HeaderLookupIgnoresCaseAndKeepsOrder) {
    HttpRequest request;
    request.headers = {{"Token", "abc"}, {"X-Many", "1"}, {"x-many", "2"}};
    EXPECT_TRUE(request.hasHeader("TOKEN"));
    EXPECT_EQ(request.header("token"), "abc");
    EXPECT_EQ(request.headerValues("X-MANY"), (QList<QByteArray>{"1", "2"}));
    EXPECT_FALSE(request.hasHeader("dataType"));
    EXPECT_TRUE(request.header("dataType").isEmpty());
}

TEST(HttpRequest, JsonOfNonJsonBodyThrows) {
    HttpRequest request;
    request.body = "userId=3";
    EXPECT_THROW(request.json(), framework::JsonError);
    request.body = R"({"userId":3})";
    EXPECT_EQ(request.json()["userId"], 3);
}

}  // namespace
}  // namespace qd::test
