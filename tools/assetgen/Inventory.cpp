#include "Inventory.h"

#include <fstream>
#include <functional>
#include <sstream>

namespace ag {

namespace {
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == sep) {
            out.push_back(cur);
            cur.clear();
        } else if (c != '\r') {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

bool toInt(const std::string& s, int& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    long n = std::strtol(s.c_str(), &end, 10);
    if (*end != '\0' || n < 0 || n > 100000) return false;
    v = static_cast<int>(n);
    return true;
}

// Calls row(fields, where) for every line of a data file that is neither
// empty nor a comment, split at sep; where is "file:line" for messages.
// Stops at the first row that returns false.
bool eachRow(const std::string& path, char sep, std::string& err,
             const std::function<bool(const std::vector<std::string>&, const std::string&)>& row) {
    std::ifstream in(path);
    if (!in) {
        err = "cannot read " + path;
        return false;
    }
    std::string line;
    int no = 0;
    while (std::getline(in, line)) {
        ++no;
        if (line.empty() || line[0] == '#') continue;
        if (!row(split(line, sep), path + ":" + std::to_string(no))) return false;
    }
    return true;
}
}  // namespace

bool readInventory(const std::string& path, std::vector<Item>& out, std::string& err) {
    return eachRow(path, '\t', err, [&](const std::vector<std::string>& f, const std::string& where) {
        Item it;
        if (f.size() != 8 || !toInt(f[2], it.width) || !toInt(f[3], it.height) || !toInt(f[4], it.frames)) {
            err = where + ": expected 8 fields: folder file width height frames kind param role";
            return false;
        }
        it.folder = f[0];
        it.file = f[1];
        it.kind = f[5];
        it.param = f[6];
        it.role = f[7];
        // The file name becomes a path under the output folder: keep it to
        // one plain name inside one of the four folders.
        bool plain = !it.file.empty() && it.file.find('/') == std::string::npos && it.file.find("..") == std::string::npos;
        bool folderOk = it.folder == "images" || it.folder == "sprites" || it.folder == "audio" || it.folder == "fonts";
        if (!plain || !folderOk) {
            err = where + ": bad folder or file name";
            return false;
        }
        out.push_back(it);
        return true;
    });
}

bool readProphets(const std::string& path, std::map<std::string, Prophet>& out, std::string& err) {
    return eachRow(path, '|', err, [&](const std::vector<std::string>& f, const std::string& where) {
        if (f.size() < 5) {
            err = where + ": expected key|Name|arabic|at least two sentences";
            return false;
        }
        Prophet p;
        p.key = f[0];
        p.name = f[1];
        p.arabic = f[2];
        p.story.assign(f.begin() + 3, f.end());
        out[p.key] = p;
        return true;
    });
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

SheetSize sheetSize(const Item& it) {
    // param "WxH": the real frame size in pixels; none: one pixel per unit
    SheetSize s{it.width, it.height, 0, 0};
    auto x = it.param.find('x');
    int w = 0, h = 0;
    if (x != std::string::npos && toInt(it.param.substr(0, x), w) && toInt(it.param.substr(x + 1), h) && w > 0 && h > 0) {
        s.frameW = w;
        s.frameH = h;
    }
    s.width = s.frameW * it.frames;
    s.height = s.frameH;
    return s;
}

}  // namespace ag
