// The faces the program names ("Arial", "Times New Roman", "Courier New", "MS Sans
// Serif", ...) as the installed metric-compatible faces that stand in for them.
#pragma once
#include <QFont>
#include <QString>
#include <string>

namespace qel::platform {

QString InstalledFace(const std::string& face);
// A font of that face with a character height in pixels of the device it draws on.
QFont FaceFont(const std::string& face, int pixelHeight, bool bold, bool italic);
bool IsSymbolFace(const std::string& face);

}  // namespace qel::platform
