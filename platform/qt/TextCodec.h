// Windows-1252 text (the model's) to and from Qt strings.
#pragma once
#include <QString>
#include <string>

namespace qel::platform {

QString FromWindows1252(const std::string& text);
// Characters without a Windows-1252 byte become "?".
std::string ToWindows1252(const QString& text);

}  // namespace qel::platform
