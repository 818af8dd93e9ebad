/*
 * Gives tests a view of web views they do not own. Create puts a new record into the list and
 * hands out a view that writes its calls there; both share the record, so it stays readable after
 * the view is destroyed. In the other direction, a test steers what the view reports through the
 * record's progress and the factory's script switch.
 */
#pragma once
// A web-view factory for tests, installed in the platform while it lives: each view made
// records what it was asked to do.
#include "engine/platform/Platform.h"
#include "engine/web/WebView.h"

#include <memory>
#include <string>
#include <vector>

struct FakeWebViewRecord {
    engine::WebViewSettings settings;
    engine::WebViewMargins margins;
    bool visible = false;
    bool destroyed = false;
    std::vector<std::string> loaded;
    std::vector<std::string> scripts;
    // Written by the test, not by the view, which just reports it.
    int progress = 0;
};

class FakeWebViewFactory final : public engine::WebViewFactory {
public:

    std::unique_ptr<engine::WebView> Create(const engine::WebViewSettings& settings) override {
        views.push_back(std::make_shared<FakeWebViewRecord>());
        views.back()->settings = settings;
        // The switch is copied here, so changing it later affects new views and not this one.
        return std::make_unique<View>(views.back(), runsScripts);
    }

    std::vector<std::shared_ptr<FakeWebViewRecord>> views;
    bool runsScripts = true;

private:
    class View final : public engine::WebView {
    public:
        View(std::shared_ptr<FakeWebViewRecord> record, bool scripts) : record_(std::move(record)), scripts_(scripts) {}
        ~View() override { record_->destroyed = true; }
        void SetMargins(const engine::WebViewMargins& margins) override { record_->margins = margins; }
        void SetVisibility(bool visible) override { record_->visible = visible; }
        bool Visible() const override { return record_->visible; }
        void LoadUrl(const std::string& url) override { record_->loaded.push_back(url); }
        void EvaluateJS(const std::string& script) override { record_->scripts.push_back(script); }
        bool RunsScripts() const override { return scripts_; }
        int Progress() const override { return record_->progress; }

    private:
        std::shared_ptr<FakeWebViewRecord> record_;
        bool scripts_;
    };

    // Declared last, so the list and the switch exist before the platform can reach the factory,
    // and the installation ends before they are destroyed.
    engine::PlatformInstall<&engine::PlatformServices::webViews> installed_{this};
};
