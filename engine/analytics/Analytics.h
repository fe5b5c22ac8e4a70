#pragma once
// Analytics: started with a key (20 upper-case letters and digits), named
// events with their parameters appended as JSON lines to "analytics.jsonl" in
// the documents folder.
#include <map>
#include <string>

namespace tb {

class Analytics {
public:
    // Returns false (and logs nothing later) when the key is malformed.
    bool init(const std::string& key);
    bool started() const { return started_; }
    void setFolder(const std::string& documentsDir) { dir_ = documentsDir; }
    void logEvent(const std::string& name, const std::map<std::string, std::string>& params = {});
    static bool validKey(const std::string& key);
    int eventCount() const { return count_; }

private:
    std::string dir_;
    bool started_ = false;
    int count_ = 0;
};

}  // namespace tb
