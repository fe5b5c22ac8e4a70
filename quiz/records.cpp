// Every quiz page record, by page number. Each record lives in its own file.
#include <stdexcept>

#include "quiz/QuizPageData.h"

namespace tb {

// A new page needs a declaration here and an entry in the list below. With the declaration alone
// the page builds but is neither registered nor found by quizRecord.
const QuizPageData& quizRecordPage4();
const QuizPageData& quizRecordPage5();
const QuizPageData& quizRecordPage6();
const QuizPageData& quizRecordPage7();
const QuizPageData& quizRecordPage8();
const QuizPageData& quizRecordPage9();
const QuizPageData& quizRecordPage10();
const QuizPageData& quizRecordPage11();
const QuizPageData& quizRecordPage12();
const QuizPageData& quizRecordPage13();
const QuizPageData& quizRecordPage14();
const QuizPageData& quizRecordPage15();
const QuizPageData& quizRecordPage16();
const QuizPageData& quizRecordPage17();
const QuizPageData& quizRecordPage18();
const QuizPageData& quizRecordPage19();
const QuizPageData& quizRecordPage20();
const QuizPageData& quizRecordPage21();
const QuizPageData& quizRecordPage22();
const QuizPageData& quizRecordPage23();
const QuizPageData& quizRecordPage24();
const QuizPageData& quizRecordPage25();
const QuizPageData& quizRecordPage26();
const QuizPageData& quizRecordPage27();
const QuizPageData& quizRecordPage28();

// The first call runs every record function and keeps the addresses. This works because the
// functions return references to statics; a temporary would leave a dangling pointer. The entries
// are never null, so callers follow them unchecked.
const std::vector<const QuizPageData*>& allQuizRecords() {
    static const std::vector<const QuizPageData*> all = {
        &quizRecordPage4(),
        &quizRecordPage5(),
        &quizRecordPage6(),
        &quizRecordPage7(),
        &quizRecordPage8(),
        &quizRecordPage9(),
        &quizRecordPage10(),
        &quizRecordPage11(),
        &quizRecordPage12(),
        &quizRecordPage13(),
        &quizRecordPage14(),
        &quizRecordPage15(),
        &quizRecordPage16(),
        &quizRecordPage17(),
        &quizRecordPage18(),
        &quizRecordPage19(),
        &quizRecordPage20(),
        &quizRecordPage21(),
        &quizRecordPage22(),
        &quizRecordPage23(),
        &quizRecordPage24(),
        &quizRecordPage25(),
        &quizRecordPage26(),
        &quizRecordPage27(),
        &quizRecordPage28(),
    };
    return all;
}

// Searches the list from the front and returns the first record whose pageNumber matches, so page
// numbers must be unique. For 5 it passes the record of page 4 and stops at the second entry.
const QuizPageData& quizRecord(int pageNumber) {
    for (const QuizPageData* r : allQuizRecords())
        if (r->pageNumber == pageNumber) return *r;
    // An unknown number throws, so a caller never receives an empty or default record.
    throw std::out_of_range("no quiz page " + std::to_string(pageNumber));
}

}  // namespace tb
