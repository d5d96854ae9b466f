// The udev rule that opens the meters' device nodes to the logged-in user: its lines are
// well formed, and matched the way udev matches them (ATTRS from the device or any parent,
// glob patterns) they grant access to any USB test-and-measurement interface, the
// simulated meter's usbtmc node among them, and to nothing else; its commented example
// opens the adaptor it is filled in for.
#include <fnmatch.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "sim/usb_fixture.h"

namespace fs = std::filesystem;

namespace {

const std::string kRuleFile = std::string(MULTAVI_SOURCE_DIR) + "/data/60-multavi.rules";

struct Key {
    std::string name;  // SUBSYSTEM, ATTRS{idVendor}, TAG, ...
    std::string op;
    std::string value;
};
using Rule = std::vector<Key>;

std::vector<Rule> ReadRules(const std::string& file = kRuleFile, std::vector<std::string>* malformed = nullptr) {
    static const std::regex kKey(R"re(\s*([A-Z_]+(\{[^}]+\})?)\s*(==|!=|\+=|-=|:=|=)\s*"([^"]*)"\s*(,|$))re");
    std::vector<Rule> rules;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (line.find_first_not_of(" \t") == std::string::npos || line[line.find_first_not_of(" \t")] == '#') continue;
        Rule rule;
        std::size_t pos = 0;
        std::smatch m;
        while (pos < line.size() && std::regex_search(line.cbegin() + static_cast<long>(pos), line.cend(), m, kKey,
                                                      std::regex_constants::match_continuous)) {
            rule.push_back({m[1], m[3], m[4]});
            pos += static_cast<std::size_t>(m.length(0));
        }
        if (pos != line.size() && malformed != nullptr) malformed->push_back(line);
        rules.push_back(rule);
    }
    return rules;
}

// A device as udev sees it: its own properties, then its parents' attributes up the tree.
struct Device {
    std::string subsystem;
    std::string kernel;
    std::map<std::string, std::string> env;
    std::vector<std::map<std::string, std::string>> attrChain;  // [0] the device itself
};

struct Grant {
    std::set<std::string> tags;
    std::string group, mode;
};

bool Glob(const std::string& pattern, const std::string& text) {
    return fnmatch(pattern.c_str(), text.c_str(), 0) == 0;
}

std::string Inside(const std::string& name) {
    return name.substr(name.find('{') + 1, name.size() - name.find('{') - 2);
}

bool AttributeIs(const std::map<std::string, std::string>& attrs, const Key& k) {
    const auto it = attrs.find(Inside(k.name));
    return it != attrs.end() && Glob(k.value, it->second);
}

// A value of the device's own: its properties and, for ATTR, its own attributes.
bool KeyMatches(const Key& k, const Device& d) {
    bool found = false;
    if (k.name == "SUBSYSTEM") found = Glob(k.value, d.subsystem);
    else if (k.name == "KERNEL") found = Glob(k.value, d.kernel);
    else if (k.name.rfind("ENV{", 0) == 0) found = AttributeIs(d.env, k);
    else if (k.name.rfind("ATTR{", 0) == 0) found = AttributeIs(d.attrChain.front(), k);
    else ADD_FAILURE() << "key the test does not know: " << k.name;
    return k.op == "==" ? found : !found;
}

// The ATTRS keys of one rule must all hold on one device: itself or one parent.
bool ParentKeysHold(const std::vector<Key>& keys, const Device& d) {
    if (keys.empty()) return true;
    return std::any_of(d.attrChain.begin(), d.attrChain.end(), [&](const auto& attrs) {
        return std::all_of(keys.begin(), keys.end(), [&](const Key& k) { return AttributeIs(attrs, k); });
    });
}

bool RuleMatches(const Rule& rule, const Device& d) {
    std::vector<Key> parentKeys;
    for (const Key& k : rule) {
        if (k.name.rfind("ATTRS{", 0) == 0) parentKeys.push_back(k);
        else if ((k.op == "==" || k.op == "!=") && !KeyMatches(k, d)) return false;
    }
    return ParentKeysHold(parentKeys, d);
}

// Applies every rule to d, as udev does, and collects what the matching rules assign.
Grant Apply(const std::vector<Rule>& rules, const Device& d) {
    Grant g;
    for (const Rule& rule : rules) {
        if (!RuleMatches(rule, d)) continue;
        for (const Key& k : rule) {
            if (k.name == "TAG" && k.op == "+=") g.tags.insert(k.value);
            if (k.name == "GROUP") g.group = k.value;
            if (k.name == "MODE") g.mode = k.value;
        }
    }
    return g;
}

std::map<std::string, std::string> ReadAttributes(const fs::path& dir) {
    std::map<std::string, std::string> attrs;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path());
        std::string value;
        std::getline(in, value);
        attrs[entry.path().filename().string()] = value;
    }
    return attrs;
}

// The simulated meter's node as the kernel presents it: class usbmisc, its interface and
// the USB device above it (read from the fixture's sysfs tree).
Device FixtureNode(const std::string& base) {
    const sim::UsbTree tree = sim::MakeUsbTree(base, "SIM0001", "Sim", "Meter", "/dev/null");
    const fs::path iface = fs::canonical(fs::path(tree.sysfsRoot) / "class" / "usbmisc" / "usbtmc0" / "device");
    return {"usbmisc", "usbtmc0", {}, {{}, ReadAttributes(iface), ReadAttributes(iface.parent_path())}};
}

Device UsbChild(const std::string& subsystem, const std::string& kernel, const std::string& vid, const std::string& pid,
                const std::string& interfaceClass = "ff", const std::string& interfaceSubClass = "00") {
    return {subsystem,
            kernel,
            {},
            {{},
             {{"bInterfaceClass", interfaceClass}, {"bInterfaceSubClass", interfaceSubClass}},
             {{"idVendor", vid}, {"idProduct", pid}}}};
}

const Grant kOpened{{"uaccess"}, "plugdev", "0660"};

bool operator==(const Grant& a, const Grant& b) { return a.tags == b.tags && a.group == b.group && a.mode == b.mode; }

}  // namespace

TEST(UdevRule, EveryLineIsWellFormed) {
    std::vector<std::string> malformed;
    const std::vector<Rule> rules = ReadRules(kRuleFile, &malformed);
    EXPECT_TRUE(malformed.empty()) << malformed.front();
    ASSERT_FALSE(rules.empty());
    for (const Rule& rule : rules) {
        bool matches = false, assigns = false;
        for (const Key& k : rule) {
            matches = matches || k.op == "==";
            assigns = assigns || k.op == "=" || k.op == "+=";
        }
        EXPECT_TRUE(matches && assigns) << "a rule without a match or without an assignment";
    }
    // Newer udev checks rules itself.
    if (std::system("udevadm verify --help >/dev/null 2>&1") == 0) {
        EXPECT_EQ(std::system(("udevadm verify --no-style " + kRuleFile).c_str()), 0);
    }
}

TEST(UdevRule, OpensTheMetersAndNothingElse) {
    std::string dir = ::testing::TempDir() + "udev_XXXXXX";
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    const std::vector<Rule> rules = ReadRules();
    // The simulated meter's ids belong to no real device: nothing is opened by them alone.
    const std::string vid = sim::kUsbVendorId, pid = sim::kUsbProductId;
    Device simUsbDevice = UsbChild("usb", "1-1", vid, pid);
    simUsbDevice.env["DEVTYPE"] = "usb_device";
    simUsbDevice.attrChain = {{{"idVendor", vid}, {"idProduct", pid}}};

    struct Case {
        const char* what;
        Device device;
        bool opened;
    };
    const Case cases[] = {
        {"the simulated meter's usbtmc node", FixtureNode(dir), true},
        {"a usbtmc-class interface of another maker", UsbChild("usbmisc", "usbtmc3", "0957", "1755", "fe", "03"), true},
        {"a serial adaptor with the simulator's ids", UsbChild("tty", "ttyUSB0", vid, pid), false},
        {"a USB device with the simulator's ids", simUsbDevice, false},
        {"a serial adaptor", UsbChild("tty", "ttyUSB1", "0403", "6001"), false},
        {"a usbmisc node of another class", UsbChild("usbmisc", "hiddev0", "046d", "c52b", "03", "00"), false},
        {"a usbmisc node of the class but another subclass", UsbChild("usbmisc", "usbtmc4", "0957", "1755", "fe", "01"),
         false},
    };
    for (const Case& c : cases) {
        const Grant g = Apply(rules, c.device);
        EXPECT_EQ(g == kOpened, c.opened) << c.what;
        if (!c.opened) {
            EXPECT_TRUE(g.tags.empty() && g.group.empty() && g.mode.empty()) << c.what;
        }
    }
    fs::remove_all(dir);
}

// The commented example for one's own USB-to-serial adaptor, filled in with an adaptor's
// vendor and product, opens that adaptor's serial ports and no other device.
TEST(UdevRule, TheAdaptorExampleFilledInOpensThatAdaptorOnly) {
    std::ifstream in(kRuleFile);
    std::string example;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("#SUBSYSTEM==", 0) == 0) example = line.substr(1);
    }
    ASSERT_FALSE(example.empty()) << "no example rule";
    example = std::regex_replace(example, std::regex("vvvv"), "0403");
    example = std::regex_replace(example, std::regex("pppp"), "6001");
    const std::string file = ::testing::TempDir() + "61-multavi-serial.rules";
    std::ofstream(file) << example << '\n';
    const std::vector<Rule> rules = ReadRules(file);
    ASSERT_EQ(rules.size(), 1u);

    Device adaptorDevice = UsbChild("usb", "1-2", "0403", "6001");
    adaptorDevice.attrChain = {{{"idVendor", "0403"}, {"idProduct", "6001"}}};
    EXPECT_EQ(Apply(rules, UsbChild("tty", "ttyUSB0", "0403", "6001")), kOpened);
    EXPECT_EQ(Apply(rules, UsbChild("tty", "ttyUSB1", "0403", "6015")), Grant{});
    EXPECT_EQ(Apply(rules, UsbChild("tty", "ttyUSB2", "067b", "2303")), Grant{});
    EXPECT_EQ(Apply(rules, adaptorDevice), Grant{});
    std::remove(file.c_str());
}
