#pragma once

#include "platform/wide_string.h"
#include "ui/kit/dialog.h"

namespace zyld::ids {

// Asks for a replacement of a digital ID's name that can serve as its file name. The entry is
// taken as typed; the caller judges it.
class CValidNameDialog : public kit::Dialog {
public:
    CValidNameDialog();

    WString m_strName;

protected:
    void DoDataExchange(kit::DataExchange& exchange) override;
};

}  // namespace zyld::ids
