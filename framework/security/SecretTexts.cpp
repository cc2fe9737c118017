/*
 * Masks secrets by asking a shared list of sources for their current values on each Redact call,
 * so a changed key needs no new registration. Dropping the last copy of Add's handle unlists its
 * source.
 */
#include "framework/security/SecretTexts.h"

#include <algorithm>
#include <list>

namespace Quellix {
namespace {

std::list<SecretTexts::Source>& Sources() {
    static std::list<SecretTexts::Source> sources;
    return sources;
}

}  // namespace

SecretTexts::Registration SecretTexts::Add(Source source) {
    std::list<Source>& sources = Sources();
    const auto added = sources.insert(sources.end(), std::move(source));
    // A shared_ptr runs its deleter even for a null pointer, and list iterators survive changes to
    // other entries.
    return Registration(nullptr, [added](void*) { Sources().erase(added); });
}

std::string SecretTexts::Redact(std::string text) {
    std::vector<std::string> secrets;
    for (const Source& source : Sources()) {
        if (source) source(secrets);
    }
    // Longest first: a secret inside another is masked with it.
    std::sort(secrets.begin(), secrets.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const std::string& secret : secrets) {
        if (secret.size() < MinimumLength) continue;
        // Resumes past the mask: after a hit at 5, from 8.
        for (std::size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + Mask.size())) {
            text.replace(at, secret.size(), Mask);
        }
    }
    return text;
}

}  // namespace Quellix
