// Table windows as a test sees them: once installed (after the hooks were reset),
// every table kept open gets a view that reports the place and size it is given, and
// records the tables shown.
#pragma once
#include <memory>
#include <vector>
#include "tables/OpenTables.h"
#include "tables/TableForm.h"
#include "tables/TableView.h"

namespace qel::test {

class RecordingTableViews {
public:
    // Each window's place and inner size, as the files store them.
    TTableWindowRect rect;
    int32_t clientWidth = 0, clientHeight = 0;
    // The places given to windows, and the table kinds shown, in order.
    std::vector<TTableWindowRect> placed;
    std::vector<int32_t> shown;

    RecordingTableViews() = default;
    void Install() {
        MakeTableView = [this](TTableForm& table) {
            views_.push_back(std::make_unique<View>(*this, table.Kind()));
            table.View = views_.back().get();
        };
    }
    // The tables must go before their views.
    ~RecordingTableViews() {
        FreeTableForms();
        MakeTableView.Reset();
    }
    RecordingTableViews(const RecordingTableViews&) = delete;
    RecordingTableViews& operator=(const RecordingTableViews&) = delete;

private:
    class View : public TTableView {
    public:
        View(RecordingTableViews& owner, int32_t kind) : owner_(owner), kind_(kind) {}
        void TableChanged() override {}
        void TableGone() override {}
        TTableWindowRect WindowRect() const override { return owner_.rect; }
        void ClientSize(int32_t& width, int32_t& height) const override {
            width = owner_.clientWidth;
            height = owner_.clientHeight;
        }
        void PlaceWindow(const TTableWindowRect& r) override { owner_.placed.push_back(r); }
        void ShowInFront() override { owner_.shown.push_back(kind_); }

    private:
        RecordingTableViews& owner_;
        int32_t kind_;
    };
    std::vector<std::unique_ptr<View>> views_;
};

}  // namespace qel::test
