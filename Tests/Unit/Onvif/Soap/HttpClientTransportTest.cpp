// The parts of an exchange that need no network: the security header, the frame, the check of an answer.
#include "HttpClient.h"
#include "OnvifXmlParse.h"

#include <nettle/base64.h>
#include <nettle/sha1.h>

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <set>
#include <thread>

namespace
{

const std::string REQUEST = "<s:Envelope><s:Header><wsse:Security><wsse:UsernameToken><wsse:Username/>"
                            "<wsse:Password Type=\"T\"/><wsse:Nonce/><wsu:Created/></wsse:UsernameToken>"
                            "</wsse:Security></s:Header><s:Body/></s:Envelope>";

std::string Digest(const CHttpClient& client, const std::string& nonce, const std::string& created)
{
    std::string nonceText = nonce;
    std::string createdText = created;
    char out[64] = {};
    client.SHA1(nonceText.data(), createdText.data(), out);
    return out;
}

std::string Base64(const unsigned char* bytes, std::size_t length)
{
    std::string text(BASE64_ENCODE_RAW_LENGTH(length), '\0');
    base64_encode_raw(text.data(), length, bytes);
    return text;
}

std::string Field(const COnvifXmlParse& doc, const std::string& name)
{
    std::string value;
    doc.GetValueStr("s:Envelope/s:Header/wsse:Security/wsse:UsernameToken/" + name, value);
    return value;
}

std::string Frame(const CHttpClient& client, const char* url, const std::string& body)
{
    std::string frame;
    client.MakeupHttpProtocol(url, body.c_str(), static_cast<unsigned int>(body.size()), frame);
    return frame;
}

// Base64(SHA-1(nonce + created + password)), as `openssl dgst -sha1 -binary | base64` makes it.
TEST(HttpClientTransport, DigestsNonceTimeAndPassword)
{
    const CHttpClient client("user", "userpassword", "127.0.0.1", 80);
    EXPECT_EQ("ZaYeRe4WIIEf3Y7Fg5O6zXp1pdI=",
              Digest(client, "d36e316282959a9ed4c89851497a717f", "2003-12-15T14:43:07Z"));
    const CHttpClient empty("user", "", "127.0.0.1", 80);
    EXPECT_EQ("tlifxqsNyCzxIJnRwtQKuZToQQw=", Digest(empty, "0", ""));
}

// The example of the ONVIF Application Programmer's Guide: its nonce is the Base64 of sixteen bytes without a zero.
TEST(HttpClientTransport, DigestsAPublishedExample)
{
    const std::string nonceText = "LKqI6G/AikKCQrN0zqZFlg==";
    std::string nonce(BASE64_DECODE_LENGTH(nonceText.size()), '\0');
    base64_decode_ctx context;
    base64_decode_init(&context);
    std::size_t length = 0;
    ASSERT_EQ(1, base64_decode_update(&context, &length, reinterpret_cast<unsigned char*>(nonce.data()),
                                      nonceText.size(), nonceText.data()));
    nonce.resize(length);
    const CHttpClient client("user", "userpassword", "127.0.0.1", 80);
    EXPECT_EQ("tuOSpGlFlIXsozq4HFNeeGeFLEI=", Digest(client, nonce, "2010-09-16T07:50:45Z"));
}

TEST(HttpClientTransport, FillsTheSecurityHeader)
{
    const CHttpClient client("operator", "pass word", "127.0.0.1", 80);
    COnvifXmlParse doc(REQUEST);
    const time_t before = time(nullptr);
    EXPECT_EQ(1, client.Authentication(doc));
    EXPECT_EQ("operator", Field(doc, "wsse:Username"));
    const std::string created = Field(doc, "wsu:Created");
    tm fields{};
    ASSERT_NE(nullptr, strptime(created.c_str(), "%Y-%m-%dT%H:%M:%SZ", &fields));
    EXPECT_EQ(20u, created.size());
    EXPECT_LE(before, timegm(&fields));
    EXPECT_GE(time(nullptr), timegm(&fields));

    // The nonce is text: its 32 digits are what is hashed, and what is told.
    const std::string nonceText = Field(doc, "wsse:Nonce");
    unsigned char nonce[64];
    base64_decode_ctx context;
    base64_decode_init(&context);
    std::size_t length = 0;
    ASSERT_EQ(1, base64_decode_update(&context, &length, nonce, nonceText.size(), nonceText.data()));
    ASSERT_EQ(32u, length);
    EXPECT_EQ(32u, std::strspn(std::string(nonce, nonce + 32).c_str(), "0123456789abcdef"));

    const std::string hashed = std::string(nonce, nonce + 32) + created + "pass word";
    sha1_ctx sha1;
    unsigned char digest[SHA1_DIGEST_SIZE];
    nettle_sha1_init(&sha1);
    nettle_sha1_update(&sha1, hashed.size(), reinterpret_cast<const unsigned char*>(hashed.data()));
    nettle_sha1_digest(&sha1, sizeof(digest), digest);
    EXPECT_EQ(Base64(digest, sizeof(digest)), Field(doc, "wsse:Password"));
    std::string type;
    EXPECT_TRUE(
        doc.GetAttributeStr("s:Envelope/s:Header/wsse:Security/wsse:UsernameToken/wsse:Password", "Type", type));
    EXPECT_EQ("T", type);
}

TEST(HttpClientTransport, TakesTheSecurityHeaderOutWithoutCredentials)
{
    const CHttpClient client("", "", "127.0.0.1", 80);
    COnvifXmlParse doc(REQUEST);
    EXPECT_EQ(1, client.Authentication(doc));
    EXPECT_EQ("<s:Envelope>\n    <s:Header/>\n    <s:Body/>\n</s:Envelope>\n", *doc.GetDoc());
    COnvifXmlParse empty;
    EXPECT_EQ(1, client.Authentication(empty));
}

TEST(HttpClientTransport, CannotFillWhatIsMissing)
{
    const CHttpClient client("user", "", "127.0.0.1", 80);
    COnvifXmlParse empty;
    EXPECT_EQ(0, client.Authentication(empty));
    COnvifXmlParse doc("<s:Envelope><s:Header><wsse:Security><wsse:UsernameToken><wsse:Username/>"
                       "</wsse:UsernameToken></wsse:Security></s:Header></s:Envelope>");
    EXPECT_EQ(0, client.Authentication(doc));
    EXPECT_EQ("user", Field(doc, "wsse:Username"));
    // Nothing is filled behind the first one that is missing.
    COnvifXmlParse nameless("<s:Envelope><s:Header><wsse:Security><wsse:UsernameToken><wsse:Password/><wsse:Nonce/>"
                            "<wsu:Created/></wsse:UsernameToken></wsse:Security></s:Header></s:Envelope>");
    EXPECT_EQ(0, client.Authentication(nameless));
    EXPECT_EQ("", Field(nameless, "wsse:Password"));
}

// Whether there are credentials is settled at the start.
TEST(HttpClientTransport, InitKeepsWhetherThereAreCredentials)
{
    CHttpClient client("", "", "127.0.0.1", 80);
    EXPECT_TRUE(client.Init("user", "password", "10.0.0.1", 81));
    EXPECT_STREQ("10.0.0.1", client.GetIP());
    EXPECT_EQ(81, client.GetPort());
    COnvifXmlParse doc(REQUEST);
    EXPECT_EQ(1, client.Authentication(doc));
    EXPECT_EQ(0u, doc.GetFirstItem("s:Envelope/s:Header/wsse:Security"));
    EXPECT_NE(std::string::npos, Frame(client, "", "").find("Authorization: Basic dXNlcjpwYXNzd29yZA==\r\n"));
    EXPECT_FALSE(client.Init(nullptr, "password", "10.0.0.2", 82));
    EXPECT_FALSE(client.Init("user", nullptr, "10.0.0.2", 82));
    EXPECT_FALSE(client.Init("user", "password", nullptr, 82));
    EXPECT_STREQ("10.0.0.1", client.GetIP());
}

TEST(HttpClientTransport, CutsWhatIsTooLong)
{
    const std::string longText(100, 'u');
    const CHttpClient client(longText.c_str(), longText.c_str(), longText.c_str(), 80);
    EXPECT_EQ(63u, std::strlen(client.GetIP()));
    COnvifXmlParse doc(REQUEST);
    EXPECT_EQ(1, client.Authentication(doc));
    EXPECT_EQ(std::string(63, 'u'), Field(doc, "wsse:Username"));
    // The pair of Basic is cut to 63 bytes too, which leaves no password here.
    std::string basic;
    for (int i = 0; i < 21; ++i)
    {
        basic += "dXV1"; // "uuu"
    }
    EXPECT_NE(std::string::npos, Frame(client, "", "").find("Basic " + basic + "\r\n"));
    const CHttpClient nobody(nullptr, nullptr, nullptr, 80);
    EXPECT_STREQ("", nobody.GetIP());
}

TEST(HttpClientTransport, NoncesDiffer)
{
    std::set<std::string> nonces[4];
    std::vector<std::thread> threads;
    for (std::set<std::string>& own : nonces)
    {
        threads.emplace_back(
            [&own]
            {
                for (int i = 0; i < 1000; ++i)
                {
                    char nonce[64] = {};
                    CHttpClient::CreateNonce(nonce);
                    own.insert(nonce);
                }
            });
    }
    std::set<std::string> all;
    for (std::size_t i = 0; i < threads.size(); ++i)
    {
        threads[i].join();
        all.insert(nonces[i].begin(), nonces[i].end());
    }
    EXPECT_EQ(4000u, all.size());
}

TEST(HttpClientTransport, WritesTheTimeWithinItsRoom)
{
    char text[64] = {};
    CHttpClient::CreateUtcTime(text, sizeof(text));
    EXPECT_EQ(20u, std::strlen(text));
    EXPECT_EQ('T', text[10]);
    EXPECT_EQ('Z', text[19]);
}

TEST(HttpClientTransport, FramesARequest)
{
    const CHttpClient client("admin", "secret", "192.168.1.20", 8080);
    EXPECT_EQ(
        "POST /onvif/device_service HTTP/1.1\r\nAuthorization: Basic YWRtaW46c2VjcmV0\r\nUser-Agent: ApiTool\r\n"
        "Host: 192.168.1.20\r\nContent-Length: 4\r\nContent-Type: application/soap+xml; charset=utf-8\r\n\r\nbody",
        Frame(client, "onvif/device_service", "body"));
    EXPECT_EQ("POST / HTTP/1.1\r\nAuthorization: Basic YWRtaW46c2VjcmV0\r\nUser-Agent: ApiTool\r\n"
              "Host: 192.168.1.20\r\n\r\n",
              Frame(client, "", ""));
}

TEST(HttpClientTransport, CutsAFrameAndKeepsItsLength)
{
    const CHttpClient client("admin", "secret", "192.168.1.20", 8080);
    const std::string frame = Frame(client, "a", std::string(9000, 'x'));
    EXPECT_EQ(8191u, frame.size());
    EXPECT_NE(std::string::npos, frame.find("\r\nContent-Length: 9000\r\n"));
    const std::size_t head = frame.find("\r\n\r\n") + 4;
    EXPECT_EQ(8191u, Frame(client, "a", std::string(8191 - head, 'x')).size());
    EXPECT_EQ(8190u, Frame(client, "a", std::string(8190 - head, 'x')).size());
    EXPECT_EQ(8191u, Frame(client, std::string(20000, 'u').c_str(), "x").size());
}

struct ReplyCase
{
    const char* name;
    const char* reply;
    int result;
    const char* xml;
};

// clang-format off
const ReplyCase REPLIES[] = {
    {"Nothing",                "",                                                                           4,   ""},
    {"NoSoap",                 "HTTP/1.1 401 Unauthorized\r\n\r\n<html/>",                                   6,   ""},
    {"AHeadOnly",              "HTTP/1.1 200 OK\r\n\r\n",                                                    6,   ""},
    {"SoapWithoutPrefix",      "HTTP/1.1 200 OK\r\n\r\n<?xml?><Envelope/>",                                  6,   ""},
    {"Refused",                "HTTP/1.1 401 Unauthorized\r\n\r\n<?xml?><s:Envelope></s:Envelope>",          401, ""},
    {"RefusedWithoutXml",      "HTTP/1.1 401 Unauthorized\r\n\r\n<s:Envelope></s:Envelope>",                 401, ""},
    {"RefusedInTheText",       "HTTP/1.1 200 OK\r\n\r\n<?xml?><s:Envelope>401 Unauthorized</s:Envelope>",    401, ""},
    {"NoDeclaration",          "HTTP/1.1 200 OK\r\n\r\n<s:Envelope></s:Envelope>",                           4,   ""},
    {"ADocument",              "HTTP/1.1 200 OK\r\n\r\n<?xml?><s:Envelope></s:Envelope>\r\n",                0,   "<?xml?><s:Envelope></s:Envelope>\r\n"},
    {"AFaultOfStatus400",      "HTTP/1.1 400 Bad Request\r\n\r\n<?xml?><s:Envelope><s:Fault/></s:Envelope>", 0,   "<?xml?><s:Envelope><s:Fault/></s:Envelope>"},
    {"TextInFrontOfIt",        "12f\r\n<?xml?><a:Envelope>",                                                 0,   "<?xml?><a:Envelope>"},
    {"TheFirstOfTwo",          ":Envelope <?xml 1?> <?xml 2?>",                                              0,   "<?xml 1?> <?xml 2?>"},
};
// clang-format on

TEST(HttpClientTransport, JudgesAnAnswer)
{
    for (const ReplyCase& one : REPLIES)
    {
        std::string xml;
        EXPECT_EQ(one.result, CHttpClient::HttpRespCheck(one.reply, xml)) << one.name;
        EXPECT_EQ(one.xml, xml) << one.name;
    }
    std::string xml;
    EXPECT_EQ(4, CHttpClient::HttpRespCheck(nullptr, xml));
}

TEST(HttpClientTransport, EncodesText)
{
    char out[17]; // just the room for 11 bytes
    CHttpClient::Base64Encode("admin:secre", out);
    EXPECT_STREQ("YWRtaW46c2VjcmU=", out);
    CHttpClient::Base64Encode("", out);
    EXPECT_STREQ("", out);
}

} // namespace
