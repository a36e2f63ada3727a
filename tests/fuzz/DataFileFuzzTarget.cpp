// Fuzz target for the data files the running game reads by path with nlohmann's parser and its
// own checks: one input is one file, written to a scratch path and read as an animator controller
// (AnimatorController::load, as AnimationSystem does) and as the materials file
// (MaterialLibrary::load, as the renderer does at start, and MaterialLibrary::check, as
// --check-data does). Both go through the checked reader and the JSON limits. A refusal naming the
// file is the expected answer to bad input; a crash, a sanitizer report, a hang, a refusal
// without the file's name, or load and check disagreeing is a finding.
#include "platform/anim/AnimatorController.h"
#include "platform/core/Log.h"
#include "platform/graphics/MaterialLibrary.h"
#include "platform/scene/DataError.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

[[noreturn]] void finding(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "data file fuzz: %s\n%s\n", what, detail.c_str());
    std::abort();
}

const std::string& scratchFile() {
    static const std::string path = [] {
        std::string p = (std::filesystem::temp_directory_path() / "zk-data-fuzz-XXXXXX").string();
        const int fd = mkstemp(p.data());
        if (fd < 0) finding("no scratch file");
        close(fd);
        std::atexit([] { std::remove(scratchFile().c_str()); });
        return p;
    }();
    return path;
}

void animator(const std::string& path) {
    try {
        const auto c = zk::AnimatorController::load(path);
        if (!c || c->states().empty()) finding("an animator without states was accepted");
        for (const zk::AnimatorState& s : c->states())
            if (!(s.length > 0) || !std::isfinite(s.length)) finding("a state without a positive length", s.name);
    } catch (const zk::AnimatorControllerError& e) {
        if (std::string(e.what()).rfind(path + ": ", 0) != 0)
            finding("an animator error that does not name the file", e.what());
    }
}

void materials(const std::string& path) {
    bool checked = true;
    try {
        zk::MaterialLibrary::check(path);
    } catch (const zk::DataError& e) {
        checked = false;
        for (const zk::DataIssue& i : e.issues())
            if (i.file != path || i.message.empty())
                finding("a materials error without the file or a message", e.what());
    }
    zk::LogCapture quiet;
    if (zk::MaterialLibrary::load(path) != checked) finding("load and check disagree");
    if (!checked && quiet.count(zk::LogLevel::Error) != 1) finding("a refused materials file not logged once");
    for (const std::string& name : zk::MaterialLibrary::materialNames()) {
        const zk::Color c = zk::MaterialLibrary::material(name).color;
        if (!std::isfinite(c.r) || !std::isfinite(c.g) || !std::isfinite(c.b) || !std::isfinite(c.a))
            finding("a colour that is not finite", name);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(scratchFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) finding("cannot write the scratch file");
    }
    animator(scratchFile());
    materials(scratchFile());
    if (std::getenv("ZK_FUZZ_VERBOSE")) std::fprintf(stderr, "read %zu bytes\n", size);
    return 0;
}
