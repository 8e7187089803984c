// The help file of a model in a distributable program is stored relative to the
// program's folder, so the program and its help files can be installed anywhere.
#pragma once
#include <string>

namespace qel {

// The stored form of a help file chosen or typed in the builder: a drive ("X:") is
// removed; a path that then starts with a separator loses it and, when it holds a
// further folder, has its first folder replaced by ".." ("C:\TOOLS\HELP\PUMP.HLP"
// gives "..\HELP\PUMP.HLP", "\X\Y\A.HLP" gives "..\Y\A.HLP"); any other path gets
// "..\" in front unless it already holds "..\" ("A.HLP" gives "..\A.HLP"), and
// always when alwaysPrefix is set (a file chosen with Browse). "/" serves as "\"
// and is kept in the result. Blank gives empty.
std::string RelativeHelpPath(const std::string& path, bool alwaysPrefix = false);

// Where a stored help file is at run time: a leading "..\" (or "../") stands for the
// program's folder; names are found case-insensitively.
std::string ResolveModelHelpPath(const std::string& stored, const std::string& programFolder);

}  // namespace qel
