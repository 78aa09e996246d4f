/*
 * Drives the real command-line tool and the module's own driver to make digital IDs and to read
 * them back. The readers build on one another: CertificatePem opens the PKCS#12 file, and the
 * others write its result to a scratch file and run x509 over that. Scratch files lie beside the
 * ID or key, under its name plus a fixed suffix, so two calls on the same ID must not run at once.
 */
#include "tests/support/certificates.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/sandbox.h"
#include "tool/open_ssl.h"

namespace zyld::test {
namespace {

// The suffix is added to the whole file name, so "a.pfx" gives "a.pfx.check.pem" and cannot meet
// the scratch file of "a.p12".
fs::path Scratch(const fs::path& beside, const char* name) {
    return beside.parent_path() / (beside.filename().string() + name);
}

// When the tool wrote nothing, the read gives an empty string and removing the absent file is no
// error, so a failed run comes back as "".
std::string ReadAndRemove(const fs::path& file) {
    std::string content = ReadFile(file);
    fs::remove(file);
    return content;
}

// The tool's text output with LF line ends; a Windows tool ends its lines with CR LF.
std::string ReadTextAndRemove(const fs::path& file) {
    std::string text = ReadAndRemove(file);
    std::erase(text, '\r');
    return text;
}

}  // namespace

std::string CertificatePem(const fs::path& id, const std::string& password) {
    const fs::path pem = Scratch(id, ".check.pem");
    // The password goes in as a line on standard input, which keeps it out of the argument list;
    // -nokeys leaves the private key out of the output.
    RunRealTool({"pkcs12", "-in", id.string(), "-nokeys", "-passin", "stdin", "-out", pem.string()},
                password + "\n");
    return ReadAndRemove(pem);
}

std::string CertificateDer(const fs::path& id, const std::string& password) {
    const fs::path pem = Scratch(id, ".check.pem");
    const fs::path der = Scratch(id, ".check.der");
    // CertificatePem uses this same scratch name, but has removed its file by the time it returns,
    // so the two uses don't clash.
    WriteFile(pem, CertificatePem(id, password));
    RunRealTool({"x509", "-in", pem.string(), "-outform", "DER", "-out", der.string()});
    fs::remove(pem);
    return ReadAndRemove(der);
}

std::string CertificateText(const fs::path& id, const std::string& password) {
    const fs::path pem = Scratch(id, ".check.pem");
    const fs::path text = Scratch(id, ".check.txt");
    WriteFile(pem, CertificatePem(id, password));
    RunRealTool({"x509", "-in", pem.string(), "-noout", "-text", "-out", text.string()});
    fs::remove(pem);
    return ReadTextAndRemove(text);
}

std::map<std::string, std::string> CertificateSubject(const fs::path& id,
                                                      const std::string& password) {
    const fs::path pem = Scratch(id, ".check.pem");
    const fs::path text = Scratch(id, ".check.txt");
    WriteFile(pem, CertificatePem(id, password));
    // sep_multiline gives each field a line of its own and space_eq writes the " = " that the loop
    // below splits at; the two options with a minus turn escaping off.
    RunRealTool({"x509", "-in", pem.string(), "-noout", "-subject", "-out", text.string(),
                 "-nameopt", "sep_multiline,utf8,-esc_msb,-esc_2253,sname,space_eq"});
    fs::remove(pem);
    std::map<std::string, std::string> fields;
    std::istringstream lines(ReadTextAndRemove(text));
    for (std::string line; std::getline(lines, line);) {
        const auto equals = line.find(" = ");
        // Skips lines that hold no field, such as the heading.
        if (equals == std::string::npos) continue;
        const auto start = line.find_first_not_of(' ');
        // For "    CN = Ann", start is 4 and equals is 6, so the key is "CN" and the value begins
        // at 9. A later " = " stays in the value; of a repeated field the last one wins.
        fields[line.substr(start, equals - start)] = line.substr(equals + 3);
    }
    return fields;
}

// With a configuration of its own: a Windows tool has no default one.
void MakeKeyAndCertificate(const fs::path& key, const fs::path& cert, const std::string& subject) {
    const fs::path config = Scratch(key, ".cnf");
    // The name section can stay empty because the subject comes from -subj.
    WriteFile(config, "[req]\ndistinguished_name = dn\n[dn]\n");
    RunRealTool({"req", "-x509", "-newkey", "rsa:1024", "-nodes", "-keyout", key.string(), "-out",
                 cert.string(), "-subj", subject, "-days", "30", "-config", config.string()});
    fs::remove(config);
}

void MakeIdFile(const fs::path& id, const WString& name, const WString& password) {
    COpenSsl tool;
    EXPECT_EQ(tool.CreateSelfSignedID(W(id.string()), Secret(password), name, u"", u"", u"", u"",
                                      false, 0),
              0);
}

fs::path AddStoreId(const fs::path& storeFolder, const std::string& file, const WString& name,
                    const WString& password) {
    const fs::path id = storeFolder / file;
    MakeIdFile(id, name, password);
    fs::create_directories(storeFolder / "Certs");
    const fs::path cert = storeFolder / "Certs" / (id.stem().string() + ".cer");
    COpenSsl tool;
    // Success is 1 here, whereas CreateSelfSignedID reports it as 0.
    EXPECT_EQ(tool.ExtractCertificate(W(cert.string()), W(id.string()), Secret(password)), 1);
    return id;
}

void MakeLegacyId(const fs::path& id, const std::string& password) {
    const fs::path key = Scratch(id, ".key");
    const fs::path cert = Scratch(id, ".crt");
    MakeKeyAndCertificate(key, cert, "/CN=Legacy Holder");
    RunRealTool({"pkcs12", "-export", "-legacy", "-in", cert.string(), "-inkey", key.string(),
                 "-out", id.string(), "-passout", "stdin"},
                password + "\n");
    // The key was written unencrypted (-nodes), and the ID now holds its own copy.
    fs::remove(key);
    fs::remove(cert);
}

}  // namespace zyld::test
