/*
 * Gives the plug-in tests their paths, small file helpers, documents and scoped environment
 * variables. Paths are read from the environment anew at each call, so a CEnv on HOME or
 * XDG_RUNTIME_DIR redirects later calls. Files go through binary streams, so CR LF passes
 * unchanged.
 */
#pragma once
// Shared helpers of the plug-in tests.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "plugins/host/plugin_host.h"

namespace kfpitest {

// HOME must be set: a std::string cannot be built from null.
inline std::string Home() { return std::getenv("HOME"); }
inline std::string Runtime() { return std::getenv("XDG_RUNTIME_DIR"); }
inline std::string ExchangeFolder(const char* name) { return Runtime() + "/" + name; }
inline std::string SettingsFolder() { return Home() + "/Keenframe standard"; }

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// A file that cannot be opened reads as an empty string.
inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool Exists(const std::string& path) {
    struct stat st {};
    // lstat looks at the link itself, so a dangling link exists.
    return ::lstat(path.c_str(), &st) == 0;
}

// "plugin.ini" as the program writes it: CR LF line ends.
inline void WritePluginIni(const std::string& programFolder) {
    std::filesystem::create_directories(SettingsFolder());
    WriteFile(SettingsFolder() + "/plugin.ini",
              "[General]\r\nApplicationPath=" + programFolder + "\r\nMaxImages=1\r\n");
}
inline void RemovePluginIni() { std::remove((SettingsFolder() + "/plugin.ini").c_str()); }

inline kfhost::SDocument MakeDocument(int16_t mode, int16_t depth, int16_t planes, int32_t width, int32_t height) {
    kfhost::SDocument d;
    d.mode = mode;
    d.depth = depth;
    d.planes = planes;
    d.width = width;
    d.height = height;
    // Allocate() takes no arguments, so the fields come first.
    d.Allocate();
    return d;
}

// Scoped environment variable.
class CEnv {
public:
    // Keeps the pointer, not a copy: the name must outlive the object.
    CEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* v = std::getenv(name)) {
            had_ = true;
            // Copied before setenv, which may invalidate v.
            old_ = v;
        }
        ::setenv(name, value.c_str(), 1);
    }
    ~CEnv() {
        if (had_)
            ::setenv(name_, old_.c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

}  // namespace kfpitest
