/*
 * Keeps two process-wide registries, a list of component checks run in the order they were added
 * until one fails and a map of file checks keyed by extension, each built on first use so that
 * registration works even during static initialisation.
 */
#include "platform/assets/ContentChecks.h"

#include <map>
#include <string>
#include <vector>

namespace platform {

namespace {

std::vector<ContentChecks::ComponentCheck>& ComponentChecks() {
    static std::vector<ContentChecks::ComponentCheck> checks;
    return checks;
}

std::map<std::string, ContentChecks::FileCheck, std::less<>>& FileChecks() {
    static std::map<std::string, ContentChecks::FileCheck, std::less<>> checks;
    return checks;
}

}  // namespace

void ContentChecks::AddComponentCheck(ComponentCheck check) {
    ComponentChecks().push_back(std::move(check));
}

Result<void> ContentChecks::CheckComponent(Component& component) {
    for (const ComponentCheck& check : ComponentChecks())
        if (Result<void> checked = check(component); !checked) return checked;
    return {};
}

void ContentChecks::SetFileCheck(std::string_view extension, FileCheck check) {
    FileChecks()[std::string(extension)] = std::move(check);
}

const ContentChecks::FileCheck* ContentChecks::FindFileCheck(std::string_view extension) {
    // Map entries keep their address when others are added, so the returned pointer outlives later
    // registrations.
    auto it = FileChecks().find(extension);
    return it == FileChecks().end() ? nullptr : &it->second;
}

}  // namespace platform
