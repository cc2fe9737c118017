/*
 * Decides whether a log message meets a filter, testing it with the expression RecompileRegex last
 * built, so a new pattern text has no effect until that runs again.
 */
#include "core/log/QonsoleFilter.h"

namespace Quellix::Ostrel {

bool QonsoleFilter::IsMatch(engine::LogType type, std::string_view message) const {
    const bool in = HasLogType(Types, type);
    const bool hit = m_Regex == nullptr || m_Regex->IsMatch(message);
    return (in && hit) != Invert;
}

void QonsoleFilter::RecompileRegex() {
    if (m_MessageRegex.empty()) {
        m_Regex = nullptr;
        return;
    }
    // (?s): single-line mode, as the patterns are written for.
    m_Regex = std::make_shared<const base::Regex>("(?s)" + m_MessageRegex, base::RegexOptions::None, REGEX_MATCH_LIMIT);
}

}  // namespace Quellix::Ostrel
