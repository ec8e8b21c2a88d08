// Plugins: the features they enable, plugin binaries loaded and driven through their entry
// points as the simulator does it, and who each of them is.
#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cstring>
#include <vector>

#include "XPLMPlugin.h"
#include "utf8_path.h"
#include "world.h"

namespace {

// The platform's loader: dlopen on Linux and macOS, LoadLibraryW (the path made wide) on
// Windows. Each failure leaves its reason in `error`.
#ifdef _WIN32
std::string LastError(const std::string& what) {
    // GetLastError holds the reason only until another call on the same thread replaces it, so
    // this has to run straight after the failed call.
    return what + " (Windows error " + std::to_string(GetLastError()) + ")";
}

void* OpenModule(const std::string& path, std::string& error) {
    HMODULE module = LoadLibraryW(Utf8Path(path).c_str());
    if (!module) error = LastError("LoadLibraryW failed for '" + path + "'");
    return reinterpret_cast<void*>(module);
}

void* ModuleSymbol(void* handle, const char* name, std::string& error) {
    void* symbol = reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
    if (!symbol) error = LastError(std::string("no entry point ") + name);
    return symbol;
}

void CloseModule(void* handle) { FreeLibrary(static_cast<HMODULE>(handle)); }
#else
// The text of the last dl* error, or `fallback` when there is none.
std::string DlError(const std::string& fallback) {
    // dlerror clears the error as it returns it, so a second call would give null. The text
    // belongs to the loader and is copied into a string here.
    const char* text = dlerror();
    return text ? text : fallback;
}

void* OpenModule(const std::string& path, std::string& error) {
    // Discards any older error, so that the text read after a failure belongs to this dlopen.
    dlerror();
    // RTLD_NOW makes an unresolved function fail here, with a reason, instead of in the middle of
    // a later call. RTLD_LOCAL keeps the binary's symbols from serving libraries loaded later,
    // which matters because every plugin exports the same entry point names.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) error = DlError("dlopen failed");
    return handle;
}

void* ModuleSymbol(void* handle, const char* name, std::string& error) {
    dlerror();
    void* symbol = dlsym(handle, name);
    if (!symbol) error = DlError(std::string("no entry point ") + name);
    return symbol;
}

void CloseModule(void* handle) { dlclose(handle); }
#endif

// The three buffers of XPluginStart hold 256 characters each.
constexpr std::size_t kStartBuffer = 256;

std::string Written(const char* buffer) {
    // The bound covers a plugin that fills all 256 characters and leaves no terminator: the result
    // is then 256 characters long and nothing past the buffer is read.
    return std::string(buffer, strnlen(buffer, kStartBuffer));
}

// The loaded binaries in the order of loading. Binaries outlive the worlds they run in, so
// this is the process's, not the world's.
std::vector<sim::PluginBinary*>& LoadedBinaries() {
    // The pointers don't own the binaries: the constructor of PluginBinary adds its object and the
    // destructor takes it out.
    static std::vector<sim::PluginBinary*> binaries;
    return binaries;
}
// Goes up by one for each binary that loads fully and never goes down, so the ids run 1, 2, 3 and
// an unloaded binary's id is not given out again. Peers count from 1000, which keeps the two
// ranges apart for the first 999 loads.
XPLMPluginID last_plugin_id = 0;  // 0 is the simulator's own id
constexpr XPLMPluginID kFirstPeerId = 1000;

}  // namespace

namespace sim {

bool FeatureEnabled(const std::string& feature) {
    const auto& features = internal::TheWorld().features;
    auto it = features.find(feature);
    // A feature that was never set counts as disabled.
    return it != features.end() && it->second;
}

int AddPeerPlugin(const std::string& signature, PeerReceiver receive) {
    auto& peers = internal::TheWorld().peer_plugins;
    // The id follows from the number of peers already added: the first gets 1000, the second 1001.
    // It stays unique only while peers are not removed from the list.
    const XPLMPluginID id = kFirstPeerId + static_cast<XPLMPluginID>(peers.size());
    peers.push_back({id, signature, std::move(receive)});
    return id;
}

PluginBinary::PluginBinary(const std::string& path) : path_(path) {
    void* handle = OpenModule(path, error_);
    if (!handle) return;
    // Each entry point is a function in the binary; a missing one leaves the binary unloaded.
    auto entry = [&](const char* name) -> void* {
        // After the first failure the remaining lookups are skipped, so error_ names the first
        // missing entry point and isn't overwritten by later ones.
        return error_.empty() ? ModuleSymbol(handle, name, error_) : nullptr;
    };
    start_ = reinterpret_cast<int (*)(char*, char*, char*)>(entry("XPluginStart"));
    stop_ = reinterpret_cast<void (*)()>(entry("XPluginStop"));
    enable_ = reinterpret_cast<int (*)()>(entry("XPluginEnable"));
    disable_ = reinterpret_cast<void (*)()>(entry("XPluginDisable"));
    receive_ = reinterpret_cast<void (*)(int, int, void*)>(entry("XPluginReceiveMessage"));
    if (!error_.empty()) {
        // The entry points found so far would point into unmapped code once the module is closed.
        // As null they turn Start, Enable, Disable, Stop and ReceiveMessage into calls that do
        // nothing.
        start_ = nullptr;
        stop_ = nullptr;
        enable_ = nullptr;
        disable_ = nullptr;
        receive_ = nullptr;
        CloseModule(handle);
        return;
    }
    // Only a fully loaded binary gets the handle, an id and a place in the list. The list holds
    // this object's address, so the object must stay where it is until it is destroyed.
    handle_ = handle;
    id_ = ++last_plugin_id;
    LoadedBinaries().push_back(this);
}

PluginBinary::~PluginBinary() {
    // Leaves the list before the module is unloaded, so no lookup can reach a binary whose code is
    // gone. For a binary that failed to load there is nothing to erase.
    std::erase(LoadedBinaries(), this);
    if (handle_) CloseModule(handle_);
}

int PluginBinary::Start() {
    if (!start_) return 0;
    // Zeroed, so a buffer the plugin leaves untouched reads as an empty string.
    char name[kStartBuffer] = {}, signature[kStartBuffer] = {}, description[kStartBuffer] = {};
    int result = start_(name, signature, description);
    // Copied whatever the plugin returned, but only after it returned: a lookup by signature made
    // from inside XPluginStart doesn't see the new signature yet.
    name_ = Written(name);
    signature_ = Written(signature);
    description_ = Written(description);
    return result;
}

int PluginBinary::Enable() { return enable_ ? enable_() : 0; }

void PluginBinary::Disable() {
    if (disable_) disable_();
}

void PluginBinary::Stop() {
    if (stop_) stop_();
}

void PluginBinary::ReceiveMessage(int message, std::intptr_t param, int from) {
    // The entry point takes the sender first and the message second, the reverse of this method's
    // order.
    if (receive_) receive_(from, message, reinterpret_cast<void*>(param));
}

}  // namespace sim

void XPLMEnableFeature(const char* inFeature, int inEnable) {
    sim::internal::LogAndContinue("XPLMEnableFeature", [&] {
        if (inFeature) sim::internal::TheWorld().features[inFeature] = inEnable != 0;
    });
}

XPLMPluginID XPLMGetMyID(void) {
    return sim::internal::LogAndContinue(
        "XPLMGetMyID",
        [] {
            const auto& binaries = LoadedBinaries();
            // The binary loaded last among those still loaded counts as the caller, whoever calls:
            // with ids 1 and 2 loaded, the answer is 2 until that binary is destroyed, then 1.
            return binaries.empty() ? XPLM_NO_PLUGIN_ID : binaries.back()->id();
        },
        XPLM_NO_PLUGIN_ID);
}

void XPLMGetPluginInfo(XPLMPluginID inPlugin, char* outName, char* outFilePath, char* outSignature,
                       char* outDescription) {
    sim::internal::LogAndContinue("XPLMGetPluginInfo", [&] {
        const auto& binaries = LoadedBinaries();
        auto it = std::find_if(binaries.begin(), binaries.end(),
                               [&](const sim::PluginBinary* b) { return b->id() == inPlugin; });
        const sim::PluginBinary* binary = it == binaries.end() ? nullptr : *it;
        // An unknown id copies this empty string into each output instead of leaving the buffers
        // untouched.
        const std::string none;
        sim::internal::CopyBounded(binary ? binary->name() : none, outName, kStartBuffer);
        sim::internal::CopyBounded(binary ? binary->path() : none, outFilePath, kStartBuffer);
        sim::internal::CopyBounded(binary ? binary->signature() : none, outSignature, kStartBuffer);
        sim::internal::CopyBounded(binary ? binary->description() : none, outDescription,
                                   kStartBuffer);
    });
}

XPLMPluginID XPLMFindPluginBySignature(const char* inSignature) {
    return sim::internal::LogAndContinue(
        "XPLMFindPluginBySignature",
        [&] {
            if (!inSignature) return XPLM_NO_PLUGIN_ID;
            // Peers are searched before binaries, so a peer hides a binary with the same
            // signature. A binary can be found by its signature only once Start has filled it in.
            for (const sim::internal::PeerPlugin& peer : sim::internal::TheWorld().peer_plugins)
                if (peer.signature == inSignature) return peer.id;
            for (const sim::PluginBinary* binary : LoadedBinaries())
                if (binary->signature() == inSignature) return binary->id();
            return XPLM_NO_PLUGIN_ID;
        },
        XPLM_NO_PLUGIN_ID);
}

void XPLMSendMessageToPlugin(XPLMPluginID inPlugin, int inMessage, void* inParam) {
    sim::internal::LogAndContinue("XPLMSendMessageToPlugin", [&] {
        // The sender is worked out once, before any delivery, so a receiver that loads or destroys
        // a binary doesn't change it. An id that matches neither a peer nor a binary delivers
        // nothing.
        const XPLMPluginID from = XPLMGetMyID();
        for (const sim::internal::PeerPlugin& peer : sim::internal::TheWorld().peer_plugins)
            if (peer.id == inPlugin && peer.receive) peer.receive(from, inMessage, inParam);
        for (sim::PluginBinary* binary : LoadedBinaries())
            if (binary->id() == inPlugin)
                binary->ReceiveMessage(inMessage, reinterpret_cast<std::intptr_t>(inParam), from);
    });
}
