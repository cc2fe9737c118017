#include "engine/web/native/TrustStore.h"

#include <curl/curl.h>
#include <openssl/x509_vfy.h>

namespace engine {
namespace {

// libcurl's own bundle and folder, as it would read them for a transfer.
bool ReadSystemAuthorities(X509_STORE& store) {
    CURL* const easy = curl_easy_init();
    if (easy == nullptr) return false;
    char* bundle = nullptr;
    char* folder = nullptr;
    curl_easy_getinfo(easy, CURLINFO_CAINFO, &bundle);
    curl_easy_getinfo(easy, CURLINFO_CAPATH, &folder);
    bool read = false;
    if (bundle != nullptr) read = X509_STORE_load_file(&store, bundle) == 1;
    // A folder's certificates are looked up when a peer needs one.
    if (folder != nullptr) read = X509_STORE_load_path(&store, folder) == 1 || read;
    if (bundle == nullptr && folder == nullptr) read = X509_STORE_set_default_paths(&store) == 1;
    curl_easy_cleanup(easy);
    return read;
}

}  // namespace

TrustStore::TrustStore() {
    reader_.Start([this] { Read(); });
}

TrustStore::~TrustStore() {
    reader_.Join();
    X509_STORE_free(store_);
}

void TrustStore::Read() {
    X509_STORE* store = X509_STORE_new();
    if (store != nullptr && !ReadSystemAuthorities(*store)) {
        X509_STORE_free(store);
        store = nullptr;
    }
    store_ = store;
    ready_.store(true, std::memory_order_release);
}

x509_store_st* TrustStore::Store() {
    // Only a transfer redirected from plain http to https can ask before the store is read.
    reader_.Join();
    return store_;
}

}  // namespace engine
