// What a host passes to the library's exports: the text argument S as a
// length-prefixed buffer of 256 bytes, and the input and output node lists.
#pragma once
#include <cstring>
#include <string>
#include <vector>
#include "coldmere/ExportCalls.h"
#include "core/model/ExternalRoutineInterface.h"

namespace coldmere::test {

struct TText {
    unsigned char bytes[256] = {};
    explicit TText(const std::string& text) { Set(text); }
    void Set(const std::string& text) {
        bytes[0] = static_cast<unsigned char>(text.size());
        std::memcpy(bytes + 1, text.data(), text.size());
    }
    std::string Get() const { return std::string(reinterpret_cast<const char*>(bytes + 1), bytes[0]); }
};

struct TNodes {
    std::vector<qel::TExternalArgNode> nodes;
    explicit TNodes(const std::vector<long double>& values) : nodes(values.size()) {
        std::size_t i = 0;
        for (long double v : values) nodes[i++].Value = v;
        for (std::size_t k = 0; k < nodes.size(); ++k) nodes[k].Next = k + 1 < nodes.size() ? &nodes[k + 1] : nullptr;
    }
    qel::TExternalArgNode* First() { return nodes.empty() ? nullptr : nodes.data(); }
    long double operator[](std::size_t i) const { return nodes[i].Value; }
};

// A function of the library called for fluid as a host calls it: its result, and
// the text S holds afterwards in text.
inline double CallFunction(const char* function, const std::string& fluid, const std::vector<long double>& inputs,
                           std::string& text) {
    TText s(fluid);
    TNodes nodes(inputs);
    const double result = static_cast<double>(RunFunction(FindFunction(function), s.bytes, 255, 1, nodes.First()));
    text = s.Get();
    return result;
}

// A procedure likewise, with outputs output nodes preset to -999.
inline std::vector<double> CallProcedure(const char* procedure, const std::string& fluid,
                                         const std::vector<long double>& inputs, std::size_t outputs,
                                         std::string& text) {
    TText s(fluid);
    TNodes in(inputs);
    TNodes out(std::vector<long double>(outputs, -999));
    RunProcedure(FindProcedure(procedure), s.bytes, 255, 1, in.First(), out.First());
    text = s.Get();
    std::vector<double> values;
    for (const qel::TExternalArgNode& node : out.nodes) values.push_back(static_cast<double>(node.Value));
    return values;
}

}  // namespace coldmere::test
