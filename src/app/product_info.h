#pragma once

#include <QString>

// What the start-up and about screens say about the editor and its maker.
namespace ProductInfo {

inline const QString kName = QStringLiteral("Korvane");
inline const QString kMaker = QStringLiteral("Brindlemoor");
inline const QString kVersion = QStringLiteral("4.12");
inline const QString kDate = QStringLiteral("12/11/98");
// The maker's addresses live under a reserved example domain: they name no real site.
inline const QString kWebAddress = QStringLiteral("http://www.brindlemoor.example");
inline const QString kProgrammerMail = QStringLiteral("kessel@brindlemoor.example");

}  // namespace ProductInfo
