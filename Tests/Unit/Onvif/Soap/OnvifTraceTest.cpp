#include "OnvifTrace.h"

#include "OnvifSDK.h"
#include "OnvifTraceObserver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

struct MaskCase
{
    const char* name;
    const char* plain;
    const char* masked;
};

class KeepingObserver : public CONVIFTraceObserver
{
public:
    void OnExchange(const ONVIF_TRACE& trace) override
    {
        seen.push_back(std::string(trace.ip) + ":" + std::to_string(trace.port) + "|" + trace.request + "|" +
                       trace.reply + "|" + std::to_string(trace.replyBytes));
    }

    std::vector<std::string> seen;
};

/// Sets an observer for its own lifetime.
class ObserverInPlace
{
public:
    explicit ObserverInPlace(CONVIFTraceObserver* observer) { ONVIF_CLIENT_SetTraceObserver(observer); }
    ~ObserverInPlace() { ONVIF_CLIENT_SetTraceObserver(nullptr); }
    ObserverInPlace(const ObserverInPlace&) = delete;
    ObserverInPlace& operator=(const ObserverInPlace&) = delete;
};

} // namespace

class OnvifTraceMask : public testing::TestWithParam<MaskCase>
{
};

TEST_P(OnvifTraceMask, HidesCredentialsAndNothingElse)
{
    EXPECT_EQ(GetParam().masked, COnvifTrace::Mask(GetParam().plain));
}

// clang-format off
const MaskCase MASK_CASES[] = {
    {"Basic",          "POST / HTTP/1.1\r\nAuthorization: Basic YWRtaW4=\r\nHost: h\r\n\r\n",
                       "POST / HTTP/1.1\r\nAuthorization: Basic ***\r\nHost: h\r\n\r\n"},
    {"BasicAtTheEnd",  "Authorization: Basic YWRtaW4=",             "Authorization: Basic ***"},
    {"Digest",         "<wsse:Password Type=\"a\">abc=</wsse:Password>",
                       "<wsse:Password Type=\"a\">***</wsse:Password>"},
    {"OtherPrefix",    "<x:Password>abc</x:Password>",              "<x:Password>***</x:Password>"},
    {"NoPrefix",       "<Password>abc</Password>",                  "<Password>***</Password>"},
    {"Twice",          "<Password>a</Password><Password>b</Password>",
                       "<Password>***</Password><Password>***</Password>"},
    {"CutShort",       "<Password>abc",                             "<Password>***"},
    {"EmptyPassword",  "<Password></Password>",                     "<Password></Password>"},
    {"NoPassword",     "<Password/><a>b</a>",                       "<Password/><a>b</a>"},
    {"OtherElement",   "<PasswordHint>abc</PasswordHint>",          "<PasswordHint>abc</PasswordHint>"},
    {"Url",            "<tt:Uri>rtsp://admin:secret@10.0.0.1:554/a@b</tt:Uri>",
                       "<tt:Uri>rtsp://***@10.0.0.1:554/a@b</tt:Uri>"},
    {"UrlWithASign",   "rtsp://admin:se@cret@10.0.0.1/",            "rtsp://***@10.0.0.1/"},
    {"PlainUrl",       "http://10.0.0.1/a?mail=x@y",                "http://10.0.0.1/a?mail=x@y"},
    {"Empty",          "",                                          ""},
    {"OnlyAnOpening",  "<",                                         "<"},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(Texts, OnvifTraceMask, testing::ValuesIn(MASK_CASES),
                         [](const testing::TestParamInfo<MaskCase>& one) { return std::string(one.param.name); });

TEST(OnvifTrace, TellsTheObserverWithoutCredentials)
{
    KeepingObserver observer;
    {
        const ObserverInPlace inPlace(&observer);
        const COnvifTrace trace;
        trace.Tell("10.0.0.1", 80, "<Password>abc</Password>", "<r/>", 4);
    }
    EXPECT_EQ((std::vector<std::string>{"10.0.0.1:80|<Password>***</Password>|<r/>|4"}), observer.seen);
}

TEST(OnvifTrace, TellsNobodyWithoutAnObserver)
{
    KeepingObserver observer;
    {
        const ObserverInPlace inPlace(&observer);
    }
    const COnvifTrace trace;
    trace.Tell("10.0.0.1", 80, "request", "reply", 5);
    EXPECT_TRUE(observer.seen.empty());
}
