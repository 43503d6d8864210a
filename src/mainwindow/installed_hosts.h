// The hook objects a main window installs into the layers below it (the
// docks', viewers' and windows' hosts). Each holds the window it answers
// for; the window owns them, and on its end each is taken out of its layer
// again (the layer answers with its default) unless another window has put
// its own in meanwhile.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kfmain {

class CInstalledHosts {
public:
    CInstalledHosts() = default;
    CInstalledHosts(const CInstalledHosts&) = delete;
    CInstalledHosts& operator=(const CInstalledHosts&) = delete;
    ~CInstalledHosts() { Clear(); }

    // Makes a Host from args, installs it with set, and keeps it. current
    // is the layer's getter: it tells whether the host is still the one
    // installed when the window goes.
    template <class Host, class Base, class... Args>
    Host& Install(Base& (*current)(), void (*set)(Base*), Args&&... args) {
        auto host = std::make_shared<Host>(std::forward<Args>(args)...);
        Base* installed = host.get();
        set(installed);
        m_entries.push_back({host, [current, set, installed] {
                                 if (&current() == installed) set(nullptr);
                             }});
        return *host;
    }
    // A further hook without an object of its own (a function the window
    // handed down): remove is called when the window goes.
    void OnRemoval(std::function<void()> remove) { m_entries.push_back({nullptr, std::move(remove)}); }
    // Takes every host out, the latest first.
    void Clear() {
        for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it)
            if (it->remove) it->remove();
        m_entries.clear();
    }

private:
    struct SEntry {
        std::shared_ptr<void> host;
        std::function<void()> remove;
    };
    std::vector<SEntry> m_entries;
};

}  // namespace kfmain
