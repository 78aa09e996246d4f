// What the tests of the digital ID commands share: a sandbox with the real tool, a scripted
// user, and the signature dialog opened over an empty record.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "resources/resource_ids.h"
#include "tests/kit/scripted/scripted_user.h"
#include "tests/sign/record_text.h"
#include "tests/support/certificates.h"
#include "tests/support/sandbox.h"
#include "ui/text/string_ids.h"
#include "zyldsign/exports.h"
#include "zyldsign/settings_record.h"

namespace zyld::sign::test {

using kit::scripted::DialogDriver;
using kit::scripted::ScriptedUser;
using zyld::test::HostText;
using zyld::test::Sandbox;
using zyld::test::SetHostText;
using zyld::test::W;
namespace fs = zyld::test::fs;
namespace ctl = resources::signature_dialog;

inline constexpr int kSignatureDialog = resources::kIddSignature;
inline constexpr int kNewIdDialog = resources::kIddNewId;
inline constexpr int kPasswordPrompt = resources::kIddPasswordPrompt;
inline constexpr int kSelectExport = resources::kIddSelectExport;
inline constexpr int kValidName = resources::kIddValidName;
inline constexpr int kPasswordEdit = resources::password_dialog::kPassword;

// Types the password into the prompt and confirms it.
inline void TypePassword(DialogDriver& prompt, WStringView password) {
    prompt.Replace(kPasswordEdit, password);
    prompt.Click(kit::kIdOk);
}

// The Name column of the digital ID list, row by row.
inline std::vector<WString> Names(DialogDriver& d) {
    auto list = d.Item<kit::ListView>(ctl::kIdList);
    std::vector<WString> names;
    for (int row = 0; row < list.GetItemCount(); ++row) names.push_back(list.GetItemText(row, 0));
    return names;
}

class IdCommands : public testing::Test {
protected:
    IdCommands() {
        sandbox.InstallRealTool();
        sandbox.SetEnv("LANGUAGE", "en");
        std::memset(&record, 0, sizeof record);
        fs::create_directories(Outside());
    }

    fs::path Store() const { return sandbox.StoreFolder(); }
    // A folder outside the store, for the files the user brings or takes away.
    fs::path Outside() const { return sandbox.root() / "outside"; }

    static void MakeIdFile(const fs::path& id, const WString& name, const WString& password) {
        zyld::test::MakeIdFile(id, name, password);
    }

    // A digital ID in the store as the New command leaves it: B.ext and Certs/B.cer.
    fs::path AddId(const std::string& file, const WString& name, const WString& password) {
        return zyld::test::AddStoreId(Store(), file, name, password);
    }

    static fs::path CertOf(const fs::path& id) {
        return id.parent_path() / "Certs" / (id.stem().string() + ".cer");
    }

    // Shows the signature dialog in settings mode; the script begins with it.
    int Sign() { return ZYLDSIGN(2, 2100, 2970, ZYLD_TEXT("Acme Writer"), &record, nullptr, 0); }

    // The string ids of the messages shown, in order.
    std::vector<std::uint32_t> MessageIds() const {
        std::vector<std::uint32_t> ids;
        for (const auto& message : user.Messages()) ids.push_back(message.request.stringId);
        return ids;
    }

    Sandbox sandbox;
    ScriptedUser user;
    SignatureSettings record;
};

}  // namespace zyld::sign::test
