// Move-only owners of the libcurl handles the HTTP layer uses, and the one-time global set-up.
#pragma once

#include <curl/curl.h>

#include <string>
#include <utility>

namespace talvery::http {

// curl_global_init must run once before any handle exists; a function-local static does it
// the first time a handle is made, from whichever thread gets there first.
void ensureCurlGlobalInit();

// One easy handle: keeps its connection cache between transfers, which is what lets one
// client reuse its TCP/TLS connection from call to call.
class CurlEasy {
  public:
    CurlEasy();
    ~CurlEasy();
    CurlEasy(CurlEasy&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    CurlEasy& operator=(CurlEasy&& other) noexcept;
    CurlEasy(const CurlEasy&) = delete;
    CurlEasy& operator=(const CurlEasy&) = delete;

    CURL* get() const { return handle_; }

    // Options whose value type is fixed per option; the `try` form reports the code.
    template <typename T>
    CURLcode trySetOption(CURLoption option, T value) {
        return curl_easy_setopt(handle_, option, value);
    }
    // Throws talvery::Error when libcurl refuses the option.
    template <typename T>
    void setOption(CURLoption option, T value) {
        checkOption(trySetOption(option, value), option);
    }
    CURLcode tryPerform() { return curl_easy_perform(handle_); }

  private:
    static void checkOption(CURLcode code, CURLoption option);
    CURL* handle_;
};

// A curl_slist of header lines.
class CurlSlist {
  public:
    CurlSlist() = default;
    ~CurlSlist() { curl_slist_free_all(head_); }
    CurlSlist(CurlSlist&& other) noexcept : head_(std::exchange(other.head_, nullptr)) {}
    CurlSlist& operator=(CurlSlist&& other) noexcept;
    CurlSlist(const CurlSlist&) = delete;
    CurlSlist& operator=(const CurlSlist&) = delete;

    // Throws talvery::Error when libcurl cannot allocate the node.
    void append(const std::string& line);
    curl_slist* get() const { return head_; }

  private:
    curl_slist* head_ = nullptr;
};

}  // namespace talvery::http
