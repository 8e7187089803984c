// The layout operations of formatted equations: each builds or combines box lists
// (fractions stacked over a bar, raised exponents, roots, brackets, function calls,
// integral and summation signs) and measures through the drawing surface.
#pragma once
#include <string>
#include "windows/formatted/FormatBox.h"

namespace qel {

// Selects the font of a size (held to 6..28) and style on the state's surface.
void SelectBoxFont(TLayoutState& s, int32_t size, int32_t style);

TFormatBox MakeTextBox(TLayoutState& s, const std::string& text, int32_t size, int32_t style);
TBoxList SingleBox(TLayoutState& s, const std::string& text, int32_t size, int32_t style);
// A box of the empty text with the state's line (no width, no drawing).
TFormatBox MakeGroupBox(const TIntRect& rect);

// Geometry.
TIntRect ExtentOf(const TBoxList& list);
int32_t AxisOf(TBoxList& list, const TLayoutState& s);
void AlignAxis(TBoxList& reference, TBoxList& list, const TLayoutState& s);
void ShiftH(TBoxList& list, int32_t dx);
void ShiftV(TBoxList& list, int32_t dy);
int32_t GetWidth(const TBoxList& list);
int32_t GetHeight(const TBoxList& list);
void WrapGroup(TBoxList& list);
void AppendBoxes(TBoxList& list, const TBoxList& tail);
// Every operator box becomes plain text: a stacked part is never broken across lines.
void MakeUnbreakable(TBoxList& list);

void Parenthesize(TLayoutState& s, TBoxList& list);
bool NeedsParens(const TBoxList& list);

// Operators: the codes of TBoxGroup (separator, plus, minus, equals, times).
TBoxList LayoutBinaryOp(TLayoutState& s, TBoxList left, TBoxList right, int32_t op);
TBoxList LayoutNegate(TLayoutState& s, TBoxList operand);
TBoxList LayoutFraction(TLayoutState& s, TBoxList numerator, TBoxList denominator);
TBoxList LayoutPower(TLayoutState& s, TBoxList base, TBoxList exponent);
TBoxList LayoutSqrt(TLayoutState& s, TBoxList radicand);
TBoxList LayoutAbs(TLayoutState& s, TBoxList operand);

// A bold name followed by its parenthesized arguments; gap: the pixels between the
// name's text and the "(" (2 x UnitX for the built-ins).
TBoxList LayoutNamedArguments(TLayoutState& s, const std::string& name, TBoxList arguments, int32_t gap,
                              bool functionName, int32_t nameStyle = 1);
// The same with the name's box made already (a user routine named as variables are).
TBoxList LayoutNamedArguments(TLayoutState& s, TFormatBox name, TBoxList arguments, int32_t gap, bool functionName);
TBoxList LayoutFunctionCall(TLayoutState& s, const std::string& name, TBoxList argument);
// Appends a text box at the list's right edge and the tail after it, both aligned on
// the list's axis.
void JoinWithBox(TLayoutState& s, TBoxList& list, const std::string& text, int32_t style, int32_t group,
                 TBoxList tail);
// Arguments joined left to right by separator boxes (the list separator and a blank,
// or a blank alone), wrapped but not parenthesized.
TBoxList JoinArguments(TLayoutState& s, std::vector<TBoxList> arguments, bool comma = true);
TBoxList LayoutCall2(TLayoutState& s, const std::string& name, TBoxList a, TBoxList b, bool comma);
TBoxList LayoutCall3(TLayoutState& s, const std::string& name, TBoxList a, TBoxList b, TBoxList c);
TBoxList LayoutPolarToRect(TLayoutState& s, TBoxList a, TBoxList b);
// Integrand, the integration variable's display name and, when given, the limits.
TBoxList LayoutIntegral(TLayoutState& s, TBoxList integrand, const std::string& variable, bool variableGreek,
                        TBoxList* lower, TBoxList* upper);
// Summation (product false) or product sign with its limit texts over a laid-out summand.
TBoxList LayoutSumProduct(TLayoutState& s, bool product, const std::string& lowerText,
                          const std::string& upperText, TBoxList summand);
TBoxList LayoutArrayElement(TLayoutState& s, TBoxList name, std::vector<TBoxList> indices);
// A number written with "E": drawn with "x10" and a raised exponent.
void MakePowerOfTen(TLayoutState& s, TFormatBox& box);
TFormatBox MakePiBox(TLayoutState& s);

}  // namespace qel
