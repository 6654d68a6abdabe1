// Move-only owners of the libcurl handles and the one-time global set-up.
#include "platform/http/curl_handle.hpp"

#include "core/error.hpp"

namespace talvery::http {

namespace {

// A constructor that throws leaves no object behind, so the clean-up runs only after a set-up that
// succeeded.
struct CurlGlobal {
    CurlGlobal() {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            throw Error("libcurl: curl_global_init falhou");
        }
    }
    ~CurlGlobal() { curl_global_cleanup(); }
    CurlGlobal(const CurlGlobal&) = delete;
    CurlGlobal& operator=(const CurlGlobal&) = delete;
};

}  // namespace

// If the set-up throws, the static stays uninitialised and the next call tries again.
void ensureCurlGlobalInit() { static const CurlGlobal global; }

CurlEasy::CurlEasy() {
    ensureCurlGlobalInit();
    handle_ = curl_easy_init();
    if (handle_ == nullptr) throw Error("libcurl: curl_easy_init falhou");
}

CurlEasy::~CurlEasy() {
    // Null here means the handle was moved to another owner.
    if (handle_ != nullptr) curl_easy_cleanup(handle_);
}

CurlEasy& CurlEasy::operator=(CurlEasy&& other) noexcept {
    // Without this check, self-assignment would clean up the very handle it is meant to keep.
    if (this != &other) {
        if (handle_ != nullptr) curl_easy_cleanup(handle_);
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

void CurlEasy::checkOption(CURLcode code, CURLoption option) {
    if (code != CURLE_OK) {
        throw Error("libcurl: opção " + std::to_string(static_cast<int>(option)) +
                    " recusada: " + curl_easy_strerror(code));
    }
}

CurlSlist& CurlSlist::operator=(CurlSlist&& other) noexcept {
    if (this != &other) {
        // No null check is needed, since curl_slist_free_all does nothing for an empty list.
        curl_slist_free_all(head_);
        head_ = std::exchange(other.head_, nullptr);
    }
    return *this;
}

void CurlSlist::append(const std::string& line) {
    // A failed append returns null and leaves the old list intact, so head_ changes only after the
    // check and the destructor can still free it.
    curl_slist* grown = curl_slist_append(head_, line.c_str());
    if (grown == nullptr) throw Error("libcurl: curl_slist_append falhou");
    head_ = grown;
}

}  // namespace talvery::http
