// Test fixture: compiles a model from its text and formats its equations on the
// recording surface (a character size / 2 pixels wide, a line size + 2 high).
#pragma once
#include <string>
#include "core/errors/ErrorState.h"
#include "platform/RecordingSurface.h"
#include "support/SolvedTextTest.h"
#include "windows/formatted/BoxLayout.h"
#include "windows/formatted/EquationFormatter.h"
#include "windows/formatted/FormattedDrawing.h"

namespace qel::test {

class FormattedFixture : public SolvedTextTest {
protected:
    void SetUp() override {
        SolvedTextTest::SetUp();
        state_.Surface = &surface_;
        state_.BaseFontSize = 13;
        state_.LineHeight = platform::RecordingSurface::LineHeightOf(13);
        state_.Y = 100;
    }
    // Compiles lines (joined with CR LF) without solving.
    void Compile(const std::string& text) {
        Solve(text, TCompileIntent::CompileOnly);
        ASSERT_EQ(ErrorCode, 0) << text;
    }
    // The boxes of the main program's equation number n (1-based).
    TBoxList Format(int32_t n = 1) {
        const TEquationRecord* e = MainModule->FirstEquation;
        for (int32_t i = 1; i < n && e; ++i) e = e->Next;
        if (!e) return {};
        return FormatEquation(state_, pass_, *e, 0, MainModule);
    }
    static const TFormatBox* Find(const TBoxList& list, const std::string& text, int32_t occurrence = 1) {
        for (const TFormatBox& b : list)
            if (b.Text == text && --occurrence == 0) return &b;
        return nullptr;
    }
    static const TFormatBox* FindKind(const TBoxList& list, int32_t kind) {
        for (const TFormatBox& b : list)
            if (b.Kind == kind) return &b;
        return nullptr;
    }

    platform::RecordingSurface surface_;
    TLayoutState state_;
    TFormatPassState pass_;
};

}  // namespace qel::test
