// The checked-in description of the shipped part libraries: symbol patterns made of drawing
// commands, and libraries made of parts with their pins.
//
// A description is plain text, one statement a line; "#" starts a comment; tokens are
// separated by blanks. Statements (coordinates in dots, see symbolcanvas.h):
//
//   pattern NAME XxY           a symbol pattern for parts of X x Y grid steps
//     line x1 y1 x2 y2 ...     a stroke through two or more points
//     rect x1 y1 x2 y2         fillrect x1 y1 x2 y2
//     circle cx cy r           fillcircle cx cy r
//     arc cx cy r from to      degrees counter-clockwise, 0 along +x
//     poly x1 y1 x2 y2 ...     fillpoly x1 y1 ...   closed polygons
//     text x y TEXT            the editor's bitmap font, cell top-left at (x, y)
//     use NAME [dx dy]         the commands of another pattern, shifted
//   end
//
//   library FILE               the library file of the parts that follow
//   part NAME PREFIX XxY [blocks N] [pattern NAME]
//     alias NAME               a further name of the part
//     pin SIDEPOS NAME [MARKS] = NUMBER ...
//   end
//
// SIDEPOS is a side letter (L left, T top, R right, B bottom) and the position along that side
// in grid steps (L3). NAME is the pin name, "-" for none; "\" overlines the next character.
// MARKS are letters: N negation circle, C clock, S short pin, H numbers hidden. One NUMBER per
// block of the part.
#pragma once

#include <string>
#include <vector>

struct CDrawCommand {
    std::string m_strOp;
    std::vector<std::string> m_Args;
    std::string m_strWhere;  // "file:line", for messages
};

struct CPatternDesc {
    std::string m_strName;
    int m_nGridX = 0;
    int m_nGridY = 0;
    std::vector<CDrawCommand> m_Commands;
    std::string m_strWhere;
};

struct CPinDesc {
    int m_nSide = 0;        // 0 left, 1 top, 2 right, 3 bottom
    int m_nPos = 0;         // grid steps along the side
    std::string m_strName;  // empty for none
    std::string m_strMarks;
    std::vector<std::string> m_Numbers;  // one per block
    std::string m_strWhere;
};

struct CPartDesc {
    std::string m_strName;
    std::string m_strPrefix;
    int m_nX = 0;
    int m_nY = 0;
    int m_nBlocks = 1;
    std::string m_strPattern;  // empty: drawn as a plain box
    std::vector<std::string> m_Aliases;
    std::vector<CPinDesc> m_Pins;
    std::string m_strWhere;
};

struct CLibraryDesc {
    std::string m_strFileName;
    std::vector<CPartDesc> m_Parts;
    std::string m_strWhere;
};

struct CDescription {
    std::vector<CPatternDesc> m_Patterns;
    std::vector<CLibraryDesc> m_Libraries;

    const CPatternDesc* FindPattern(const std::string& name) const;
};

// Reads one description file into `desc` (adding to what it holds). False with a message
// "file:line: what" in `error` on the first statement it cannot take.
bool ReadDescriptionFile(const std::string& path, CDescription& desc, std::string& error);
// Reads every "*.txt" file of a folder, in name order.
bool ReadDescriptionFolder(const std::string& folder, CDescription& desc, std::string& error);
