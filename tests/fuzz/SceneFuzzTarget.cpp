// Fuzz target for the scene parser and loader: one input is one scene document. It is loaded
// live and inert against two data directories (good templates, and broken ones: cycles, malformed
// files, absolute references); whatever loads must write out and read back as the same scene.
// A DataError is the expected answer to bad input; anything else escaping, a crash, a hang or a
// leak is a finding. Built as a libFuzzer binary (ZK_FUZZ=ON, clang) or into zk_fuzz_replay.
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneTestTypes.h"
#include "platform/scene/SceneWriter.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

[[noreturn]] void finding(const char* what, const std::string& detail) {
    std::fprintf(stderr, "scene fuzz: %s\n%s\n", what, detail.c_str());
    std::abort();
}

// Rotations pass through a quaternion, so their Euler angles may come back as another spelling
// of the same turn; everything else must come back exactly.
bool sameRotation(const Json& a, const Json& b) {
    if (!a.is_array() || !b.is_array() || a.size() != 3 || b.size() != 3) return false;
    const zk::Quat qa = zk::quatFromEuler({a[0].get<float>(), a[1].get<float>(), a[2].get<float>()});
    const zk::Quat qb = zk::quatFromEuler({b[0].get<float>(), b[1].get<float>(), b[2].get<float>()});
    return std::fabs(glm::dot(qa, qb)) > 1 - 1e-4f;
}

bool same(const Json& a, const Json& b) {
    if (a.is_object() && b.is_object()) {
        if (a.size() != b.size()) return false;
        for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
            if (ia.key() != ib.key()) return false;
            if (ia.key() == "rotation" ? !sameRotation(*ia, *ib) : !same(*ia, *ib)) return false;
        }
        return true;
    }
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!same(a[i], b[i])) return false;
        return true;
    }
    return a == b;
}

void run(zk::SceneLoader& loader, std::string_view text, zk::SceneLoader::Mode mode) {
    zk::World world;
    try {
        loader.loadSceneFromString(world, text, "fuzz.json", mode);
    } catch (const zk::DataError& e) {
        for (const auto& i : e.issues())
            if (i.message.empty() || i.file.empty()) finding("an issue without a message or file", e.what());
        // ZK_FUZZ_VERBOSE=1 shows what each input comes to, for keeping the corpus useful.
        if (std::getenv("ZK_FUZZ_VERBOSE")) std::fprintf(stderr, "%s\n", e.what());
        return;
    }
    if (std::getenv("ZK_FUZZ_VERBOSE")) std::fprintf(stderr, "loaded %zu objects\n", world.objectCount());
    if (mode != zk::SceneLoader::Mode::Live) return;
    const std::string first = zk::SceneWriter::toString(world, "fuzz");
    zk::World again;
    try {
        loader.loadSceneFromString(again, first, "written.json");
    } catch (const zk::DataError& e) {
        finding("a written scene does not read back", std::string(e.what()) + "\n" + first);
    }
    const std::string second = zk::SceneWriter::toString(again, "fuzz");
    if (second != first && !same(Json::parse(first), Json::parse(second)))
        finding("a written scene reads back different", first + "\n----\n" + second);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = (zk::test::registerSceneTestTypes(), true);
    static zk::SceneLoader good(ZK_FUZZ_DATA_DIR "/scene");
    static zk::SceneLoader broken(ZK_FUZZ_DATA_DIR "/scene_errors");
    (void)registered;
    zk::LogCapture quiet; // the writer warns about values it cannot keep
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (zk::SceneLoader* loader : {&good, &broken}) {
        run(*loader, text, zk::SceneLoader::Mode::Live);
        run(*loader, text, zk::SceneLoader::Mode::Inert);
        loader->forgetFiles(); // every made-up template path would stay cached otherwise
    }
    zk::test::journal().clear();
    return 0;
}
