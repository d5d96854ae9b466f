#include "readouts.h"

#include "common/codes.h"
#include "common/shared_state.h"
#include "local_text.h"
#include "unit_tables.h"

namespace {

// Cuts before the first c unless the text starts with it.
void CutBeforeUnlessFirst(std::string& text, char c) {
    const std::size_t pos = text.find(c);
    if (pos != std::string::npos && pos >= 1) text.resize(pos);
}

std::string OhmSigns(const std::string& field) { return acquire::LocalReplaceAll(field, "$", acquire::kOhm); }

}  // namespace

std::string SamplesReadout(const std::string& reply) {
    std::string text = reply;
    if (LinkKind == link_kind::Visa) acquire::CutBefore(text, "\n");
    return text;
}

std::string StatisticsReadout(const std::string& reply) {
    std::string text = reply;
    if (LinkKind == link_kind::Visa) {
        CutBeforeUnlessFirst(text, '\n');
        // Classes 3 and 4 end their replies with a carriage return as well.
        if (ModelClass == model_class::Class3 || ModelClass == model_class::Small) CutBeforeUnlessFirst(text, '\r');
    }
    text += acquire::StatisticsUnit(CurrentFunction);
    return text;
}

LimitReport SplitLimitReport(const std::string& reply) {
    LimitReport report;
    std::string rest = reply;
    // Commas and line feeds never occur inside a two-byte character, so plain byte
    // searches are enough here.
    for (std::size_t i = 0; i + 1 < report.fields.size(); ++i) {
        const std::size_t comma = rest.find(',');
        if (comma == std::string::npos) continue;
        report.fields[i] = OhmSigns(rest.substr(0, comma));
        rest.erase(0, comma + 1);
    }
    if (LinkKind == link_kind::Visa) acquire::CutBefore(rest, "\n");
    report.fields.back() = OhmSigns(rest);
    return report;
}
