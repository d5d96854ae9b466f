// multavi-log's metrics endpoint, scraped by a real Prometheus server: the meter is up,
// then down while it is silent, and the readings counted are the lines written.
#include <thread>

#include "lab_servers.h"
#include "logger_fixture.h"

namespace {

using namespace logger_test;
using namespace lab_test;

TEST(LoggerMetrics, PrometheusSeesTheMeterUpThenDownWhileSilentAndCountsTheLinesWritten) {
    LoggerFixture logger;
    logger.StartMeter(sim::Transport::Usb);
    const int port = FreePort();
    const pid_t pid =
        logger.Start({"--out", logger.Path("lab.xls"), "--metrics", std::to_string(port), "--name", "bench \"7\""});
    ASSERT_TRUE(child_process::WaitUntil([&] { return Accepts("127.0.0.1", port); }, 20s)) << logger.Err();
    EXPECT_FALSE(Accepts("127.0.0.2", port)) << "listens beyond 127.0.0.1";

    std::string page;
    EXPECT_TRUE(child_process::WaitUntil(
        [&] { return (page = HttpGet("127.0.0.1", port, "/metrics")).find("multavi_reading{") != std::string::npos; },
        20s));
    // The name's quotes are escaped in every label.
    const std::string meter = R"(meter="bench \"7\"")";
    const std::vector<std::string> parts = {
        "# TYPE multavi_reading gauge\nmultavi_reading{" + meter + R"(,function="DCV",unit="V"} -0.01203)",
        "# TYPE multavi_readings_total counter\n",
        "# TYPE multavi_query_duration_seconds histogram\n",
        "multavi_query_duration_seconds_bucket{" + meter + R"(,le="+Inf"} )",
        "\nmultavi_mqtt_queue_depth{" + meter + "} 0\n",
        "\nprocess_resident_memory_bytes ",
        "\nprocess_cpu_seconds_total ",
        "\nprocess_start_time_seconds ",
    };
    for (const std::string& part : parts) EXPECT_NE(page.find(part), std::string::npos) << part << " not in\n" << page;
    EXPECT_EQ(HttpGet("127.0.0.1", port, "/"), "GET /metrics\n");

    Prometheus prometheus(logger.dir, "127.0.0.1:" + std::to_string(port));
    EXPECT_TRUE(child_process::WaitUntil([&] { return prometheus.Query("multavi_meter_up") == "1"; }, 30s));

    sim::Fault silent;
    silent.silent = true;
    logger.sim.SetFault(sim::Transport::Usb, silent);
    EXPECT_TRUE(child_process::WaitUntil([&] { return prometheus.Query("multavi_meter_up") == "0"; }, 30s));
    // Silent, so no line is being written: the count must match the file's lines.
    const std::size_t written = CompleteLines(child_process::ReadFile(logger.Path("lab.temp"))).size() - 1;
    EXPECT_GT(written, 0u);
    EXPECT_TRUE(child_process::WaitUntil(
        [&] { return prometheus.Query("multavi_readings_total") == std::to_string(written); }, 10s))
        << prometheus.Query("multavi_readings_total") << " readings counted, " << written << " written";
    EXPECT_NE(prometheus.Query("multavi_query_errors_total"), "0");

    logger.sim.SetFault(sim::Transport::Usb, sim::Fault{});
    EXPECT_TRUE(child_process::WaitUntil([&] { return prometheus.Query("multavi_meter_up") == "1"; }, 30s));
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    EXPECT_EQ(logger.Finish(pid, 10s), 0);
}

TEST(LoggerMetrics, AnAddressGivenIsTheOnlyOneListenedOn) {
    LoggerFixture logger;
    logger.StartMeter(sim::Transport::Usb);
    const int port = FreePort();
    const pid_t pid = logger.Start({"--metrics", "127.0.0.2:" + std::to_string(port), "--name", "m1"});
    ASSERT_TRUE(child_process::WaitUntil([&] { return Accepts("127.0.0.2", port); }, 20s)) << logger.Err();
    EXPECT_FALSE(Accepts("127.0.0.1", port));
    EXPECT_NE(HttpGet("127.0.0.2", port, "/metrics").find("multavi_meter_up{meter=\"m1\"} 1"), std::string::npos);
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    EXPECT_EQ(logger.Finish(pid, 10s), 0);
}

TEST(LoggerMetrics, AnOverloadIsCountedAndPublishedWithItsStateAndLeavesTheGaugeWithoutANumber) {
    LoggerFixture logger;
    logger.StartMeter(sim::Transport::Usb);
    logger.sim.ForceReading("overload");
    Broker broker(logger.dir);
    broker.Start();
    Subscriber subscriber(broker, logger.dir, "multavi/m1/reading");
    const int port = FreePort();
    const pid_t pid = logger.Start({"--metrics", std::to_string(port), "--name", "m1", "--mqtt", broker.Url()});
    ASSERT_TRUE(child_process::WaitUntil([&] { return CompleteLines(logger.Out()).size() >= 2; }, 20s)) << logger.Err();
    const std::string page = HttpGet("127.0.0.1", port, "/metrics");
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    EXPECT_EQ(logger.Finish(pid, 10s), 0);

    EXPECT_NE(page.find(R"(multavi_reading{meter="m1",function="DCV",unit="V"} NaN)"), std::string::npos) << page;
    EXPECT_EQ(page.find(R"(multavi_overloads_total{meter="m1"} 0)"), std::string::npos) << page;
    const std::vector<std::string> lines = CompleteLines(logger.Out());
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find(R"("value":null)"), std::string::npos) << lines[0];
    EXPECT_TRUE(child_process::WaitUntil(
        [&] { return subscriber.Payloads("multavi/m1/reading").size() >= lines.size(); }, 10s));
    EXPECT_EQ(subscriber.Payloads("multavi/m1/reading"), lines);
}

}  // namespace
