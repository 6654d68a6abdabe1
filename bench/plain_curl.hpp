// The reference side's HTTP: one libcurl easy handle with the headers the cloud client sends,
// gzip accepted and the reply collected, so that the benchmarks race the client against plain
// libcurl doing the same requests and nothing more.
#pragma once

#include <curl/curl.h>

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>

namespace talvery::bench {

// The headers of a packet call to the cloud.
inline constexpr std::initializer_list<const char*> kCloudHeaders = {
    "servidorPerfil: 0", "Accept: application/json", "Content-Type: application/json", "Expect:"};

class PlainCurl {
  public:
    explicit PlainCurl(std::initializer_list<const char*> headers = kCloudHeaders)
        : easy_(curl_easy_init()) {
        for (const char* h : headers) {
            // The append hands back the same list, or null leaving the list as it was.
            if (curl_slist* list = curl_slist_append(headers_.get(), h)) {
                (void)headers_.release();
                headers_.reset(list);
            }
        }
        curl_easy_setopt(easy_.get(), CURLOPT_HTTPHEADER, headers_.get());
        curl_easy_setopt(easy_.get(), CURLOPT_ACCEPT_ENCODING, "gzip");
        curl_easy_setopt(easy_.get(), CURLOPT_WRITEFUNCTION, collect);
        curl_easy_setopt(easy_.get(), CURLOPT_WRITEDATA, &reply_);
        curl_easy_setopt(easy_.get(), CURLOPT_NOSIGNAL, 1L);
    }
    // The handle writes into reply_: it stays where it was made.
    PlainCurl(const PlainCurl&) = delete;
    PlainCurl& operator=(const PlainCurl&) = delete;

    // Posts `body` to `url`; true once the transfer completed, the reply in reply().
    bool post(const std::string& url, const std::string& body) {
        reply_.clear();
        curl_easy_setopt(easy_.get(), CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy_.get(), CURLOPT_POSTFIELDS, body.c_str());
        return curl_easy_perform(easy_.get()) == CURLE_OK;
    }

    // Fetches `url` without a body; true once the transfer completed, the reply in reply().
    bool get(const std::string& url) {
        reply_.clear();
        curl_easy_setopt(easy_.get(), CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy_.get(), CURLOPT_HTTPGET, 1L);
        return curl_easy_perform(easy_.get()) == CURLE_OK;
    }

    const std::string& reply() const { return reply_; }

  private:
    static std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
        static_cast<std::string*>(user)->append(data, size * count);
        return size * count;
    }

    struct EasyCleanup {
        void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
    };
    struct ListFree {
        void operator()(curl_slist* list) const { curl_slist_free_all(list); }
    };

    std::unique_ptr<CURL, EasyCleanup> easy_;
    std::unique_ptr<curl_slist, ListFree> headers_;
    std::string reply_;
};

}  // namespace talvery::bench
