// `cmake --install` gives the tree a desktop expects: the programs in bin/, the box
// program where the installed crash handler looks for it, the menu entry, the icon in
// every rendered size, the udev rule, the AppStream data, the service template, the
// manual pages, the README, the release history and the licence.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/crash_handler.h"
#include "support/qt_app.h"
#include "support/staged_install.h"

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class InstallTree : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string dir = ::testing::TempDir() + "install_XXXXXX";
        ASSERT_NE(mkdtemp(dir.data()), nullptr);
        prefix_ = dir;
        ASSERT_TRUE(test_support::StageInstall(prefix_));
    }
    static void TearDownTestSuite() { fs::remove_all(prefix_); }
    static fs::path prefix_;
};
fs::path InstallTree::prefix_;

}  // namespace

TEST_F(InstallTree, EveryFileIsInItsPlace) {
    for (const char* program : {"bin/multavi", "bin/multavi-sim", "bin/multavi-log"}) {
        EXPECT_EQ(access((prefix_ / program).c_str(), X_OK), 0) << program;
    }
    // The box program sits where the installed program's crash handler looks.
    const fs::path box = (prefix_ / "bin" / kFatalBoxInstalledDir / kFatalBoxProgram).lexically_normal();
    EXPECT_EQ(box, prefix_ / "libexec/multavi/multavi-fatal-box");
    EXPECT_EQ(access(box.c_str(), X_OK), 0);
    for (const char* file :
         {"lib/udev/rules.d/60-multavi.rules", "share/applications/io.github.multavi.Multavi.desktop",
          "share/metainfo/io.github.multavi.Multavi.metainfo.xml", "share/icons/hicolor/scalable/apps/multavi.svg",
          "share/doc/multavi/README.md", "share/doc/multavi/copyright", "share/doc/multavi/changelog.gz",
          "share/man/man1/multavi.1.gz", "share/man/man1/multavi-sim.1.gz", "share/man/man1/multavi-log.1.gz"}) {
        EXPECT_TRUE(fs::is_regular_file(prefix_ / file)) << file;
    }
    EXPECT_NE(Read(prefix_ / "share/doc/multavi/copyright").find("/usr/share/common-licenses/GPL-3"),
              std::string::npos);
}

// The service template names the program and the documentation below the prefix the tree
// was installed to, not the one the build was configured with.
TEST_F(InstallTree, TheServiceTemplateNamesTheInstalledLogger) {
    const std::string unit = Read(prefix_ / "lib/systemd/system/multavi-log@.service");
    const fs::path logger = prefix_ / "bin/multavi-log";
    EXPECT_EQ(access(logger.c_str(), X_OK), 0);
    EXPECT_NE(
        unit.find("\nExecStart=" + logger.string() + " $MULTAVI_LOG_OPTIONS $MULTAVI_LOG_MQTT $MULTAVI_LOG_METRICS\n"),
        std::string::npos)
        << unit;
    const std::string doc = "Documentation=file:" + (prefix_ / "share/doc/multavi/multavi-log.conf.example").string();
    EXPECT_NE(unit.find("\n" + doc + "\n"), std::string::npos) << unit;
    EXPECT_TRUE(fs::is_regular_file(prefix_ / "share/doc/multavi/multavi-log.conf.example"));
    EXPECT_TRUE(fs::is_regular_file(prefix_ / "share/doc/multavi/lab-rack.conf.example"));
    EXPECT_EQ(unit.find("@MULTAVI_"), std::string::npos) << "a placeholder left unfilled";
}

TEST_F(InstallTree, MenuEntryAndAppStreamDataNameTheProgramAndItsIcon) {
    const std::string desktop = Read(prefix_ / "share/applications/io.github.multavi.Multavi.desktop");
    for (const char* line : {"[Desktop Entry]\n", "\nType=Application\n", "\nName=Multavi\n", "\nExec=multavi\n",
                             "\nIcon=multavi\n", "\nCategories=Science;Electronics;\n", "\nTerminal=false\n"}) {
        EXPECT_NE(desktop.find(line), std::string::npos) << line;
    }
    const std::string metainfo = Read(prefix_ / "share/metainfo/io.github.multavi.Multavi.metainfo.xml");
    for (const char* part : {"<launchable type=\"desktop-id\">io.github.multavi.Multavi.desktop</launchable>",
                             "<project_license>GPL-3.0-or-later</project_license>", "<binary>multavi</binary>"}) {
        EXPECT_NE(metainfo.find(part), std::string::npos) << part;
    }
}

TEST_F(InstallTree, IconsAreDrawnInTheSizeTheirFolderNames) {
    test_support::App<QCoreApplication>();
    int sizes = 0;
    for (const auto& entry : fs::directory_iterator(prefix_ / "share/icons/hicolor")) {
        const std::string folder = entry.path().filename().string();
        if (folder == "scalable") continue;
        const int size = std::stoi(folder);
        EXPECT_EQ(folder, std::to_string(size) + "x" + std::to_string(size));
        const QImage icon(QString::fromStdString((entry.path() / "apps/multavi.png").string()));
        EXPECT_EQ(icon.size(), QSize(size, size)) << folder;
        ++sizes;
    }
    EXPECT_GE(sizes, 6);
}
