/*
 * Makes the certificates with three openssl runs whose order is fixed: the last one signs the
 * second's request with the authority's key and certificate from the first. Run turns a failed
 * command into an exception.
 */
#include "tests/support/TestCertificates.h"

#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace engine::testing {
namespace {

void Run(const std::string& command) {
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) {
        throw std::runtime_error("openssl failed: " + command);
    }
}

}  // namespace

TestCertificates::TestCertificates(std::string names) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vornak-tls-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    // Opens a quote that each use closes after the file name.
    const std::string at = "'" + folder_.string() + "/";
    const std::string key = "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    Run("openssl req -x509 " + key + " -keyout " + at + "ca.key' -out " + at +
        "ca.pem' -days 2 -subj '/CN=Vornak Test CA' -addext 'basicConstraints=critical,CA:TRUE'"
        " -addext 'keyUsage=critical,keyCertSign,cRLSign'");
    Run("openssl req " + key + " -keyout " + at + "server.key' -out " + at + "server.csr' -subj '/CN=test server'");
    // The temporary stream closes at the end of this statement, so the file is complete before
    // openssl reads it.
    std::ofstream(folder_ / "server.ext") << "subjectAltName=" << names
                                          << "\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n";
    Run("openssl x509 -req -in " + at + "server.csr' -CA " + at + "ca.pem' -CAkey " + at +
        "ca.key' -CAcreateserial -out " + at + "server.pem' -days 2 -extfile " + at + "server.ext'");
}

TestCertificates::~TestCertificates() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
}

}  // namespace engine::testing
