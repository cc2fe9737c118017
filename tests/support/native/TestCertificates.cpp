/*
 * Makes the TLS files for tests by running openssl in a fresh temporary folder. Get builds them on
 * its first call through a static Holder: Make creates the folder, then both CAs, then two server
 * certificates signed by the first CA, which therefore must exist before them. Later calls return
 * the same paths, and Holder deletes the folder at program exit.
 */
#include "tests/support/native/TestCertificates.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

#include <unistd.h>

namespace engine::testing {

namespace {

void Run(const std::string& command) {
    // The redirection silences openssl, so the exception carries the command itself to show which
    // step failed.
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) {
        throw std::runtime_error("openssl failed: " + command);
    }
}

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

void MakeCa(const std::filesystem::path& key, const std::filesystem::path& certificate, const std::string& name) {
    Run("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -keyout " + Quoted(key) +
        " -out " + Quoted(certificate) + " -subj '/CN=" + name + "'" +
        " -addext 'basicConstraints=critical,CA:TRUE' -addext 'keyUsage=critical,keyCertSign,cRLSign'");
}

void MakeServer(const std::filesystem::path& folder, const std::string& stem, const std::string& names,
                const std::filesystem::path& caKey, const std::filesystem::path& caCertificate) {
    const std::filesystem::path extensions = folder / (stem + ".ext");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // openssl reads it.
    std::ofstream(extensions) << "subjectAltName=" << names
                              << "\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n";
    // The first command makes a key and a signing request, the second has the CA sign it and takes
    // the host names from the extension file.
    Run("openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout " +
        Quoted(folder / (stem + ".key")) + " -out " + Quoted(folder / (stem + ".csr")) + " -subj '/CN=" + stem + "'");
    Run("openssl x509 -req -days 2 -in " + Quoted(folder / (stem + ".csr")) + " -CA " + Quoted(caCertificate) +
        " -CAkey " + Quoted(caKey) + " -CAcreateserial -out " + Quoted(folder / (stem + ".pem")) + " -extfile " +
        Quoted(extensions));
}

TestCertificates Make() {
    // mkdtemp replaces the six X characters in place, so the folder name is read from pattern
    // afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "vornak-certs-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    const std::filesystem::path folder = pattern;
    TestCertificates made;
    made.caFile = folder / "ca.pem";
    made.otherCaFile = folder / "other-ca.pem";
    MakeCa(folder / "ca.key", made.caFile, "Vornak Test CA");
    MakeCa(folder / "other-ca.key", made.otherCaFile, "Vornak Other CA");
    MakeServer(folder, "server", "IP:127.0.0.1,DNS:localhost", folder / "ca.key", made.caFile);
    MakeServer(folder, "elsewhere", "IP:127.0.0.9,DNS:elsewhere.test", folder / "ca.key", made.caFile);
    made.serverCertificate = folder / "server.pem";
    made.serverKey = folder / "server.key";
    made.otherHostCertificate = folder / "elsewhere.pem";
    made.otherHostKey = folder / "elsewhere.key";
    return made;
}

// Removes the folder when the test program ends.
struct Holder {
    TestCertificates certificates = Make();
    ~Holder() {
        std::error_code ignored;
        std::filesystem::remove_all(certificates.caFile.parent_path(), ignored);
    }
};

}  // namespace

const TestCertificates& TestCertificates::Get() {
    // Initialised once even when threads race here; if Make throws, the next call tries again.
    static const Holder holder;
    return holder.certificates;
}

}  // namespace engine::testing
