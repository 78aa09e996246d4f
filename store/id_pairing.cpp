/*
 * Splits a path behind its last separator and works on the name alone, to derive the certificate's
 * path or to recognise a digital ID.
 */
#include "store/id_pairing.h"

#include "platform/paths.h"

namespace zyld {
namespace {

std::size_t NameStart(const WString& path) {
    const auto last = path.rfind(platform::kPathSeparator);
    return last == WString::npos ? 0 : last + 1;
}

}  // namespace

WString GetCertPath(const WString& idPath) {
    const std::size_t nameStart = NameStart(idPath);
    const WStringView name = WStringView(idPath).substr(nameStart);
    // A name without a dot is kept whole, since rfind then gives npos; F/a.b.pfx gives
    // F/Certs/a.b.cer.
    const WStringView title = name.substr(0, name.rfind(u'.'));
    WString certPath = idPath.substr(0, nameStart);
    certPath += kCertsFolderName;
    certPath += platform::kPathSeparator;
    certPath += title;
    certPath += u".cer";
    return certPath;
}

bool IsDigitalIdFile(const WString& path) {
    const WStringView name = WStringView(path).substr(NameStart(path));
    return name.find(u".pfx") != WStringView::npos || name.find(u".p12") != WStringView::npos;
}

}  // namespace zyld
