/*
 * Delivers queued readings to an MQTT broker from one background thread. Publish queues a payload
 * and signals an eventfd; Run makes a new client for each attempt, and Session alternates HandOut,
 * which passes queued messages to libmosquitto, with Step, which polls the socket and the eventfd
 * and lets the library call OnConnect and OnPublish. An acknowledgement takes a message out of the
 * queue, while a lost connection makes the unacknowledged ones available again. The client and its
 * callbacks stay on that thread, so the session flags need no lock.
 */
#include "mqtt_publisher.h"

#include <mosquitto.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Unacknowledged messages at a time: enough to keep a loopback or LAN broker busy, few
// enough that a reconnect sends them again quickly, in order.
constexpr std::size_t kWindow = 16;
// libmosquitto's own limit lies above ours, so that it never holds a message back itself.
constexpr unsigned kLibraryInflight = kWindow + 4;
constexpr int kKeepAliveSeconds = 30;
constexpr milliseconds kConnectTimeout{10'000};
// A broker that went away is tried again after 0.5 s, then 1, 2, 4 ... at most every 30 s.
constexpr milliseconds kFirstRetry{500};
constexpr milliseconds kLongestRetry{30'000};
constexpr int kQos = 1;

// For MOSQ_ERR_ERRNO the reason lies in errno, so call this before anything else can change it.
std::string ErrorText(int rc) {
    return rc == MOSQ_ERR_ERRNO ? std::string(std::strerror(errno)) : mosquitto_strerror(rc);
}

}  // namespace

MqttPublisher::MqttPublisher(MqttSettings settings, std::function<std::string()> now)
    : settings_(std::move(settings)), now_(std::move(now)), queue_(settings_.queueSize) {}

MqttPublisher::~MqttPublisher() {
    // The thread polls wakeFd_, so it has to end before the descriptor is closed.
    Stop(milliseconds(0));
    if (wakeFd_ >= 0) close(wakeFd_);
}

bool MqttPublisher::Start(std::string* error) {
    mosquitto_lib_init();
    // Non-blocking, so that neither Wake nor a ClearWake with nothing to read can hang.
    wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0) {
        *error = std::string("cannot make an event descriptor: ") + std::strerror(errno);
        return false;
    }
    thread_ = std::thread([this] { Run(); });
    return true;
}

void MqttPublisher::Publish(std::string payload) {
    // Queued before the wake, so that the woken thread finds the message. A wake that comes while
    // the thread is busy stays in the eventfd until its next poll.
    queue_.Push(std::move(payload));
    Wake();
}

void MqttPublisher::Stop(milliseconds drainLimit) {
    // Not joinable means not started or already stopped, so a second Stop does nothing.
    if (!thread_.joinable()) return;
    // Written before the atomic flag: a thread that sees stopping_ set also sees this deadline.
    drainUntil_ = Clock::now() + drainLimit;
    stopping_ = true;
    Wake();
    thread_.join();
    if (const std::size_t left = queue_.Depth(); left > 0)
        std::fprintf(stderr, "multavi-log: %s: %zu readings were not delivered to the MQTT broker at %s:%u\n",
                     now_().c_str(), left, settings_.host.c_str(), settings_.port);
}

void MqttPublisher::Wake() {
    const std::uint64_t one = 1;
    if (wakeFd_ >= 0) (void)!write(wakeFd_, &one, sizeof one);
}

void MqttPublisher::ClearWake() {
    std::uint64_t count = 0;
    (void)!read(wakeFd_, &count, sizeof count);
}

// Waits between two attempts; true when a stop cut the wait short. A new reading wakes the poll as
// well, so the time left is worked out again: one that comes 200 ms into a 500 ms delay leaves
// about 300 ms to wait.
bool MqttPublisher::WaitOrStop(milliseconds delay) {
    pollfd wake{.fd = wakeFd_, .events = POLLIN, .revents = 0};
    const Clock::time_point until = Clock::now() + delay;
    while (!stopping_) {
        const auto left = std::chrono::duration_cast<milliseconds>(until - Clock::now()).count();
        if (left <= 0) return false;
        if (poll(&wake, 1, static_cast<int>(left)) > 0) ClearWake();
    }
    return true;
}

void MqttPublisher::SaidGone(const std::string& reason) {
    // One absence is reported once, however many attempts fail, until OnConnect clears the flag.
    if (saidGone_) return;
    saidGone_ = true;
    droppedAtGone_ = queue_.Dropped();
    std::fprintf(stderr,
                 "multavi-log: %s: the MQTT broker at %s:%u is away (%s); readings wait for it in a queue of %zu "
                 "messages\n",
                 now_().c_str(), settings_.host.c_str(), settings_.port, reason.c_str(), settings_.queueSize);
}

void MqttPublisher::Run() {
    const std::string clientId = settings_.clientId;
    milliseconds retry = kFirstRetry;
    while (!stopping_) {
        // A clean session with a new client carries nothing over, so the queue alone decides what
        // is sent again.
        mosquitto* mosq = mosquitto_new(clientId.c_str(), true, this);
        if (mosq == nullptr) {
            SaidGone("out of memory");
        } else {
            const bool reached = Session(mosq);
            mosquitto_destroy(mosq);
            // The old client's message ids mean nothing to the next one, and after the destroy no
            // callback can bring a late acknowledgement.
            queue_.ConnectionLost();
            if (reached) retry = kFirstRetry;
        }
        if (stopping_ || WaitOrStop(retry)) break;
        // Doubled only after the wait, so the first retry after an accepted connection comes after
        // 0.5 s. From 16 s the next step would be 32 s and is cut to 30 s.
        retry = std::min(retry * 2, kLongestRetry);
    }
}

// These messages bypass the queue. mid may be null where nobody follows the acknowledgement, as
// for "online" and the info.
void MqttPublisher::PublishRetained(mosquitto* mosq, const std::string& topic, const std::string& payload, int* mid) {
    mosquitto_publish(mosq, mid, (settings_.topicBase + topic).c_str(), static_cast<int>(payload.size()),
                      payload.data(), kQos, true);
}

void MqttPublisher::OnConnect(mosquitto* mosq, int rc) {
    if (rc != 0) {
        SaidGone(std::string("it refused the connection: ") + mosquitto_connack_string(rc));
        // connected_ stays false, so Session reports failure and Run keeps lengthening its delay.
        sessionOver_ = true;
        return;
    }
    connected_ = true;
    PublishRetained(mosq, "status", "online", nullptr);
    PublishRetained(mosq, "info", settings_.info, nullptr);
    if (saidGone_) {
        saidGone_ = false;
        // Only the losses of this absence: with 3 dropped before it and 10 by now, 7 are reported.
        const std::uint64_t dropped = queue_.Dropped() - droppedAtGone_;
        std::fprintf(stderr, "multavi-log: %s: the MQTT broker at %s:%u is back; sending the %zu readings queued",
                     now_().c_str(), settings_.host.c_str(), settings_.port, queue_.Depth());
        if (dropped > 0)
            std::fprintf(stderr, " (%llu older ones were dropped: the queue was full)",
                         static_cast<unsigned long long>(dropped));
        std::fputc('\n', stderr);
    }
}

void MqttPublisher::OnPublish(int mid) {
    // Acknowledgements of the retained messages arrive here too; "offline" is tracked by its own
    // id because it is not in the queue.
    if (mid == offlineMid_) offlineAcknowledged_ = true;
    queue_.Acknowledged(mid);
}

void MqttPublisher::HandOut(mosquitto* mosq) {
    const std::string topic = settings_.topicBase + "reading";
    while (const std::optional<MqttQueue::Next> next = queue_.NextToHand(kWindow)) {
        int mid = -1;
        const int rc = mosquitto_publish(mosq, &mid, topic.c_str(), static_cast<int>(next->payload.size()),
                                         next->payload.data(), kQos, false);
        if (rc != MOSQ_ERR_SUCCESS) return;  // the session ends; the message goes out on the next
        // Noted at once, or NextToHand would give the same message again. Its acknowledgement
        // cannot come first, as it is read only in Step, on this thread.
        queue_.Handed(next->seq, mid);
    }
}

// Sets up a new client and starts its connect; false (said on standard error) when it
// cannot even begin.
bool MqttPublisher::Connect(mosquitto* mosq) {
    mosquitto_connect_callback_set(
        mosq, [](mosquitto* m, void* self, int rc) { static_cast<MqttPublisher*>(self)->OnConnect(m, rc); });
    mosquitto_disconnect_callback_set(
        mosq, [](mosquitto*, void* self, int) { static_cast<MqttPublisher*>(self)->sessionOver_ = true; });
    mosquitto_publish_callback_set(
        mosq, [](mosquitto*, void* self, int mid) { static_cast<MqttPublisher*>(self)->OnPublish(mid); });
    mosquitto_max_inflight_messages_set(mosq, kLibraryInflight);
    if (!settings_.user.empty()) mosquitto_username_pw_set(mosq, settings_.user.c_str(), settings_.password.c_str());
    const std::string statusTopic = settings_.topicBase + "status";
    // The will travels with the connect request, so it is set before the connect; 7 is the length
    // of "offline".
    mosquitto_will_set(mosq, statusTopic.c_str(), 7, "offline", kQos, true);
    if (settings_.tls) {
        const bool ownAuthority = !settings_.cafile.empty();
        // A certificate file of the user's replaces the system's directory and is not added to it.
        const int rc = mosquitto_tls_set(mosq, ownAuthority ? settings_.cafile.c_str() : nullptr,
                                         ownAuthority ? nullptr : "/etc/ssl/certs", nullptr, nullptr, nullptr);
        if (rc != MOSQ_ERR_SUCCESS) {
            SaidGone("TLS: " + ErrorText(rc));
            return false;
        }
    }
    // This only begins the connect; the broker's answer comes through OnConnect while Step runs.
    const int rc = mosquitto_connect_async(mosq, settings_.host.c_str(), settings_.port, kKeepAliveSeconds);
    if (rc != MOSQ_ERR_SUCCESS) SaidGone(ErrorText(rc));
    return rc == MOSQ_ERR_SUCCESS;
}

// At the end of the run: "offline", then the queue for as long as drainUntil_ allows,
// then a clean disconnect (which keeps the broker from sending the last will as well).
void MqttPublisher::Drain(mosquitto* mosq) {
    // Session calls this on each turn; the id, once set, keeps "offline" from being published
    // again.
    if (offlineMid_ < 0) PublishRetained(mosq, "status", "offline", &offlineMid_);
    const bool drained = queue_.Depth() == 0 && offlineAcknowledged_;
    if (drained || Clock::now() >= drainUntil_) {
        mosquitto_disconnect(mosq);
        disconnecting_ = true;
    }
}

// Waits for the socket or a new message, then lets libmosquitto read, write and keep the
// connection alive; false when the connection is over.
bool MqttPublisher::Step(mosquitto* mosq) {
    const int sock = mosquitto_socket(mosq);
    if (sock < 0) return false;
    const short events = static_cast<short>(POLLIN | (mosquitto_want_write(mosq) ? POLLOUT : 0));
    pollfd fds[2] = {{.fd = sock, .events = events, .revents = 0}, {.fd = wakeFd_, .events = POLLIN, .revents = 0}};
    // The short timeout while stopping lets Drain notice its deadline soon; otherwise a turn each
    // second serves the keep-alive. After EINTR both revents are still 0, so the turn goes on to
    // the write and upkeep calls.
    if (poll(fds, 2, stopping_ ? 50 : 1000) < 0 && errno != EINTR) return false;
    if ((fds[1].revents & POLLIN) != 0) ClearWake();
    int rc = MOSQ_ERR_SUCCESS;
    if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) rc = mosquitto_loop_read(mosq, 1);
    // Asked anew, since the read may have given the library something to send.
    if (rc == MOSQ_ERR_SUCCESS && mosquitto_want_write(mosq)) rc = mosquitto_loop_write(mosq, 1);
    if (rc == MOSQ_ERR_SUCCESS) rc = mosquitto_loop_misc(mosq);
    if (rc != MOSQ_ERR_SUCCESS) {
        if (!disconnecting_) SaidGone(connected_ ? "the connection was lost" : ErrorText(rc));
        return false;
    }
    // After a disconnect the loop goes on until the library has written out what it holds.
    return !(disconnecting_ && !mosquitto_want_write(mosq));
}

// One connection, from the connect to its end; true when the broker accepted it.
bool MqttPublisher::Session(mosquitto* mosq) {
    // saidGone_ and droppedAtGone_ are not reset here, because one absence can span many sessions.
    connected_ = false;
    sessionOver_ = false;
    disconnecting_ = false;
    offlineMid_ = -1;
    offlineAcknowledged_ = false;
    if (!Connect(mosq)) return false;
    const Clock::time_point began = Clock::now();
    while (!sessionOver_) {
        if (stopping_ && !disconnecting_) {
            // Without an accepted connection nothing can be delivered, so the drain limit is not
            // waited out.
            if (!connected_) break;
            Drain(mosq);
        }
        if (connected_ && !disconnecting_) HandOut(mosq);
        if (!Step(mosq)) break;
        if (!connected_ && Clock::now() - began > kConnectTimeout) {
            SaidGone("no answer to the connect");
            break;
        }
    }
    // Covers an end that only the disconnect callback saw; if Step has reported it, SaidGone stays
    // silent.
    if (sessionOver_ && connected_ && !stopping_) SaidGone("the connection was lost");
    return connected_;
}
