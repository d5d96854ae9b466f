// The visible data as comma-separated text, whatever the user's locale.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "common/codes.h"
#include "trend/trend_csv.h"

namespace {

using trend::BaseUnit;
using trend::Sample;

// Switches the C locale to one that writes a decimal comma (as Qt takes the user's locale
// at start), made for the test from the system's locale sources when none is installed.
class CommaLocale {
public:
    CommaLocale() {
        if (Use()) return;
        // A folder of this process's own: other runs of the suite make theirs meanwhile.
        std::string pattern = ::testing::TempDir() + "trend_comma_locale_XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) return;
        dir_ = pattern;
        const std::string& dir = dir_;
        const std::string make = "localedef -i de_DE -f UTF-8 " + dir + "/de_DE.UTF-8 >/dev/null 2>&1";
        if (std::system(make.c_str()) == -1) return;
        setenv("LOCPATH", dir.c_str(), 1);
        Use();
    }
    ~CommaLocale() {
        std::setlocale(LC_ALL, "C");
        unsetenv("LOCPATH");
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    bool Active() const { return *std::localeconv()->decimal_point == ','; }

private:
    std::string dir_;
    static bool Use() { return std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr; }
};

TEST(TrendCsv, TheVisibleSpanInBaseUnitsWithGapsNamedAndADecimalPointInAnyLocale) {
    trend::TrendStore store;
    store.Main().Add(0.5, {Sample::Number, -0.012034, BaseUnit::Volt}, function_code::Dcv, "DCV");
    store.Main().Add(1.25, {Sample::Overload, 0, BaseUnit::None}, function_code::Dcv, "DCV");
    store.Main().Add(2.0, {Sample::Number, 1234.5, BaseUnit::Ohm}, function_code::Res, "Res");
    store.Main().Add(9.0, {Sample::Number, 1, BaseUnit::Ohm}, function_code::Res, "Res");  // beyond the span
    store.Secondary().Add(1.0, {Sample::Open, 0, BaseUnit::None}, function_code::Acv, "ACV");
    store.Secondary().Add(1.5, {Sample::Number, 0.2301, BaseUnit::Volt}, function_code::Acv, "ACV");
    const std::string expected =
        "time_s,series,function,unit,value\n"
        "0.500000,main,DCV,V,-0.012034\n"
        "1.250000,main,DCV,V,overload\n"
        "2.000000,main,Res,\u03A9,1234.5\n"
        "1.000000,secondary,ACV,V,open\n"
        "1.500000,secondary,ACV,V,0.2301\n";
    std::ostringstream plain;
    trend::WriteCsv(plain, store, 0, 5);
    EXPECT_EQ(plain.str(), expected);

    CommaLocale comma;
    if (!comma.Active()) GTEST_SKIP() << "no locale with a decimal comma could be made";
    std::ostringstream localised;
    trend::WriteCsv(localised, store, 0, 5);
    EXPECT_EQ(localised.str(), expected);
}

}  // namespace
