// multavi-log publishing to a real Mosquitto broker: every reading arrives in order with
// the line the logger writes, the retained status follows the logger's life (the last
// will after a kill), a broker that goes away loses nothing the queue holds, a full queue
// drops its oldest, and the password stays in its file.
#include <sys/stat.h>

#include <fstream>
#include <thread>

#include "lab_servers.h"
#include "logger_fixture.h"

namespace {

using namespace logger_test;
using namespace lab_test;

class LoggerMqtt : public ::testing::Test {
protected:
    LoggerMqtt() { logger.StartMeter(sim::Transport::Usb); }

    std::vector<std::string> OutLines() const { return CompleteLines(logger.Out()); }
    std::size_t Count(const std::string& text, const std::string& part) const {
        std::size_t n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }

    LoggerFixture logger;
};

TEST_F(LoggerMqtt, EveryReadingOfARunArrivesInOrderWithItsJsonLine) {
    logger.sim.SetSerialNumber("LAB-42");  // no --name: the topic is the serial number's
    Broker broker(logger.dir);
    broker.Start();
    Subscriber subscriber(broker, logger.dir, "multavi/LAB-42/#");

    ASSERT_EQ(logger.Run({"--count", "20", "--mqtt", broker.Url()}), 0) << logger.Err();
    const std::vector<std::string> lines = OutLines();
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_TRUE(child_process::WaitUntil(
        [&] { return subscriber.Payloads("multavi/LAB-42/reading").size() >= lines.size(); }, 10s));
    EXPECT_EQ(subscriber.Payloads("multavi/LAB-42/reading"), lines);
    EXPECT_EQ(subscriber.Payloads("multavi/LAB-42/status"), (std::vector<std::string>{"online", "offline"}));

    const std::string info = broker.Retained("multavi/LAB-42/info");
    for (const char* part : {R"("meter":"LAB-42")", R"("identity":"QVX Instruments,QVX7150,LAB-42,)", R"("link":"usb )",
                             R"("model_class":1)", R"("function":"DCV")"})
        EXPECT_NE(info.find(part), std::string::npos) << part << " not in " << info;
    EXPECT_EQ(logger.Err(), "");
}

TEST_F(LoggerMqtt, TheRetainedStatusIsOnlineWhileItRunsAndTheLastWillSaysOfflineAfterAKill) {
    Broker broker(logger.dir);
    broker.Start();
    const pid_t pid = logger.Start({"--mqtt", broker.Url(), "--name", "rack1-dmm3", "--mqtt-topic", "lab"});
    ASSERT_TRUE(child_process::WaitUntil([&] { return OutLines().size() >= 2; }, 20s)) << logger.Err();
    EXPECT_EQ(broker.Retained("lab/rack1-dmm3/status"), "online");

    ASSERT_EQ(kill(pid, SIGKILL), 0);
    EXPECT_EQ(logger.Finish(pid, 10s), -1);
    EXPECT_TRUE(child_process::WaitUntil([&] { return broker.Retained("lab/rack1-dmm3/status") == "offline"; }, 10s));
}

TEST_F(LoggerMqtt, ABrokerAwayForTenSecondsGetsEveryReadingQueuedMeanwhileInOrderAndOnce) {
    Broker broker(logger.dir);
    broker.Start();
    Subscriber subscriber(broker, logger.dir, "multavi/m1/reading");
    const auto arrived = [&] { return subscriber.Payloads("multavi/m1/reading"); };
    const pid_t pid = logger.Start({"--mqtt", broker.Url(), "--name", "m1"});
    ASSERT_TRUE(child_process::WaitUntil([&] { return arrived().size() >= 3; }, 20s)) << logger.Err();

    broker.Stop();
    const std::size_t before = OutLines().size();
    std::this_thread::sleep_for(10s);
    EXPECT_GE(OutLines().size(), before + 10) << "the readings stopped with the broker";
    broker.Start();
    ASSERT_TRUE(child_process::WaitUntil(
        [&] { return arrived().size() >= OutLines().size() && OutLines().size() > before + 12; }, 60s))
        << logger.Err();

    ASSERT_EQ(kill(pid, SIGTERM), 0);
    ASSERT_EQ(logger.Finish(pid, 10s), 0);
    const std::vector<std::string> lines = OutLines();
    EXPECT_TRUE(child_process::WaitUntil([&] { return arrived().size() >= lines.size(); }, 10s));
    EXPECT_EQ(arrived(), lines);
    const std::string err = logger.Err();
    EXPECT_EQ(Count(err, "is away (the connection was lost)"), 1u) << err;
    EXPECT_EQ(Count(err, "is back; sending the "), 1u) << err;
    EXPECT_EQ(Count(err, "multavi-log: "), 2u) << err;
}

TEST_F(LoggerMqtt, AFullQueueDropsItsOldestMessagesAndSaysHowMany) {
    Broker broker(logger.dir);
    broker.Start();
    Subscriber subscriber(broker, logger.dir, "multavi/m1/reading");
    broker.Stop();  // the subscriber's session stays with the broker

    const pid_t pid = logger.Start({"--mqtt", broker.Url(), "--name", "m1", "--mqtt-queue", "3"});
    ASSERT_TRUE(child_process::WaitUntil([&] { return OutLines().size() >= 8; }, 20s)) << logger.Err();
    broker.Start();
    ASSERT_TRUE(child_process::WaitUntil([&] { return logger.Err().find("is back") != std::string::npos; }, 60s))
        << logger.Err();
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    ASSERT_EQ(logger.Finish(pid, 10s), 0);

    std::smatch dropped;
    const std::string err = logger.Err();
    ASSERT_TRUE(
        std::regex_search(err, dropped, std::regex(R"(sending the 3 readings queued \((\d+) older ones were dropped)")))
        << err;
    const std::size_t lost = std::stoul(dropped[1]);
    const std::vector<std::string> lines = OutLines();
    ASSERT_GE(lines.size(), 8u);
    EXPECT_GE(lost, 5u);
    EXPECT_TRUE(child_process::WaitUntil(
        [&] { return subscriber.Payloads("multavi/m1/reading").size() >= lines.size() - lost; }, 10s));
    EXPECT_EQ(subscriber.Payloads("multavi/m1/reading"),
              std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(lost), lines.end()));
}

TEST_F(LoggerMqtt, ThePasswordComesFromItsFileAndAppearsNowhereElse) {
    const std::string password = "s3cret-Pw!";
    Broker broker(logger.dir, {{"meter", password}, {"reader", "reader-pw"}});
    broker.Start();
    const std::vector<std::string> reader{"-u", "reader", "-P", "reader-pw"};
    Subscriber subscriber(broker, logger.dir, "multavi/m1/reading", reader);
    const std::string credentials = logger.Path("credentials");
    std::ofstream(credentials) << "meter\n" << password << "\n";
    chmod(credentials.c_str(), 0600);

    const pid_t pid = logger.Start({"--count", "5", "--mqtt", broker.Url(), "--name", "m1", "--mqtt-credentials",
                                    credentials, "--trace", logger.Path("trace")});
    ASSERT_TRUE(child_process::WaitUntil([&] { return !subscriber.Payloads("multavi/m1/reading").empty(); }, 20s))
        << logger.Err();
    const std::string proc = "/proc/" + std::to_string(pid);
    const std::string cmdline = child_process::ReadFile(proc + "/cmdline");
    const std::string environ = child_process::ReadFile(proc + "/environ");
    ASSERT_NE(cmdline.find("credentials"), std::string::npos) << "the process ended too soon";
    ASSERT_EQ(logger.Finish(pid, 20s), 0) << logger.Err();
    EXPECT_TRUE(child_process::WaitUntil([&] { return subscriber.Payloads("multavi/m1/reading").size() >= 5; }, 10s));
    for (const std::string& seen :
         {cmdline, environ, logger.Out(), logger.Err(), child_process::ReadFile(logger.Path("trace"))})
        EXPECT_EQ(seen.find(password), std::string::npos);

    // A wrong password: the readings go on, the broker's refusal is said once, the
    // password is not.
    std::ofstream(credentials) << "meter\nwrong-Pw\n";
    ASSERT_EQ(logger.Run({"--count", "4", "--mqtt", broker.Url(), "--name", "m1", "--mqtt-credentials", credentials}),
              0);
    EXPECT_EQ(OutLines().size(), 4u);
    EXPECT_EQ(Count(logger.Err(), "refused the connection: "), 1u) << logger.Err();
    EXPECT_EQ(logger.Err().find("wrong-Pw"), std::string::npos) << logger.Err();
}

TEST_F(LoggerMqtt, AnMqttsBrokerIsReachedWithItsAuthorityAndRefusedWithoutIt) {
    Broker broker(logger.dir);
    const int tlsPort = broker.AddTlsListener();
    broker.Start();
    Subscriber subscriber(broker, logger.dir, "multavi/m1/reading");
    const std::string url = "mqtts://127.0.0.1:" + std::to_string(tlsPort);

    ASSERT_EQ(logger.Run({"--count", "5", "--mqtt", url, "--mqtt-cafile", logger.Path("ca.pem"), "--name", "m1"}), 0)
        << logger.Err();
    EXPECT_TRUE(child_process::WaitUntil([&] { return subscriber.Payloads("multavi/m1/reading").size() >= 5; }, 10s));
    EXPECT_EQ(subscriber.Payloads("multavi/m1/reading"), OutLines());

    // Against the system's authorities the test's certificate is not trusted: nothing is
    // published and the end says so.
    ASSERT_EQ(logger.Run({"--count", "3", "--mqtt", url, "--name", "m1"}), 0) << logger.Err();
    EXPECT_EQ(OutLines().size(), 3u);
    EXPECT_NE(logger.Err().find("is away"), std::string::npos) << logger.Err();
    EXPECT_NE(logger.Err().find("3 readings were not delivered"), std::string::npos) << logger.Err();
    EXPECT_EQ(subscriber.Payloads("multavi/m1/reading").size(), 5u);
}

TEST_F(LoggerMqtt, BadLabOptionsExitTwoWithOneLineThatRepeatsNoSecret) {
    const std::vector<std::vector<std::string>> cases = {
        {"--mqtt", "http://127.0.0.1"},
        {"--mqtt", "mqtt://"},
        {"--mqtt", "mqtt://127.0.0.1:0"},
        {"--mqtt", "mqtt://meter:s3cret@127.0.0.1"},
        {"--mqtt", "mqtt://127.0.0.1", "--mqtt-queue", "0"},
        {"--mqtt", "mqtt://127.0.0.1", "--mqtt-topic", "lab/#"},
        {"--mqtt", "mqtt://127.0.0.1", "--mqtt-cafile", "ca.pem"},
        {"--mqtt-credentials", "credentials"},
        {"--name", "rack/1"},
        {"--metrics", "http"},
        {"--metrics", "127.0.0:9100"},
        {"--metrics", "127.0.0.1:70000"},
    };
    for (const std::vector<std::string>& args : cases) {
        EXPECT_EQ(logger.Run(args), 2) << args[0] << " " << args[1];
        const std::vector<std::string> err = CompleteLines(logger.Err());
        ASSERT_EQ(err.size(), 1u) << logger.Err();
        EXPECT_EQ(err[0].rfind("multavi-log: --", 0), 0u) << err[0];
        EXPECT_EQ(err[0].find("s3cret"), std::string::npos) << err[0];
    }
}

}  // namespace
