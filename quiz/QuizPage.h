#pragma once
// The quiz page: one prophet's name spelt on the on-screen keyboard, against
// the game's one countdown, with three hearts and two hints. All twenty-five
// pages are this scene; a QuizPageData record says what differs.
#include <array>
#include <memory>
#include <string>

#include "quiz/QuizPageData.h"
#include "shell/GameScene.h"

namespace tb {

// One key of the keyboard: its letter, centre and drawn size.
struct KeyPlace {
    char letter;
    int x, y;
    int w, h;
};

// The 26 keys in the order they are put into the view (bottom to top).
const std::array<KeyPlace, 26>& keyboardLayout();
// The order in which show attaches the keys' tap actions; the wrong-cue
// channels are handed out in this order too.
inline constexpr const char* kKeyOrder = "NBVCXZLKJGYWQEFRTSPOIADHMU";

class QuizPage : public GameScene {
public:
    // The module's top level (a fresh load): raises temp and prints it and
    // the prophet's name.
    explicit QuizPage(const QuizPageData& record);
    ~QuizPage() override;

    const QuizPageData& record() const { return rec_; }
    int solvedCount() const { return solvedCount_; }
    int wrongCount() const { return wrongCount_; }
    bool found(char letter) const;
    bool helpUsed() const { return helpUsed_; }
    bool infoUsed() const { return infoUsed_; }
    bool isRightKey(char letter) const;
    // The channel the wrong-letter cue of a wrong key plays on (0 for a right key).
    int wrongCueChannel(char letter) const;
    // The sound channels the hide clean-up stops: 1 up to the highest the
    // page plays on, at least 5.
    int lastChannel() const;

    // The actions of the page.
    void rightKeyAction(char letter);
    void wrongKeyAction(char letter);
    void cek();
    void minusLampu();
    void minusA();
    void infoAction();
    void infoCloseAction();
    void helpAction();
    void homeAction();
    void butYa();
    void butTidak();

protected:
    void onCreate(Group& view) override;
    void onShow(Phase p) override;
    void onHide(Phase p) override;

private:
    static std::string keyName(char letter) { return std::string("key_") + letter; }
    // Runs a key's action the way its tap does: through the global the record
    // names for it, else the page's own.
    void runKey(char letter);
    std::string globalOf(char letter) const;
    std::string solveKeyOf(char letter) const;
    // The scene of entry i of the page order ("" when there is none).
    static std::string entryScene(int i);
    static int stage();
    void startFailure();
    void tick(int count);
    // Calls a published page operation by name, or the page's own when the
    // table has none.
    void callOwn(const std::string& name, void (QuizPage::*own)());

    const QuizPageData& rec_;
    std::array<bool, 26> found_{};
    std::array<int, 26> wrongChannel_{};
    int solvedCount_ = 0;
    int wrongCount_ = 0;
    bool helpUsed_ = false;
    bool infoUsed_ = false;
    static constexpr double kCountdownPeriodMs = 1000;

    std::shared_ptr<TextObject> scores_, teks_;
    // Callbacks that outlive the page (globals, timers) check this first.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

std::unique_ptr<Scene> makeQuizPage(const QuizPageData& record);

}  // namespace tb
