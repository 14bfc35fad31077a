// The Fcitx 5 face of the input method: an input method addon over the
// engine core, one core for each input context.
#include <fcitx-utils/key.h>
#include <fcitx/addonfactory.h>
#include <fcitx/addonmanager.h>
#include <fcitx/candidatelist.h>
#include <fcitx/inputcontext.h>
#include <fcitx/inputcontextmanager.h>
#include <fcitx/inputcontextproperty.h>
#include <fcitx/inputmethodengine.h>
#include <fcitx/inputpanel.h>
#include <fcitx/instance.h>
#include <fcitx/text.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/utf8.h"
#include "ime/config/engine_config.h"
#include "ime/core/engine.h"

namespace lirno::ime {
namespace {

// The property Fcitx keeps for each input context, so the word being typed in one does not mix
// with another's. The cores share the reader that the settings own or refer to.
class State : public fcitx::InputContextProperty {
 public:
  explicit State(LiveSettings& settings)
      : core(settings.Reader(), settings.Switches()),
        generation(settings.Generation()) {}
  Engine core;
  std::uint64_t generation;  // of the settings the core has
};

class FcitxEngine;

// One row of the list. It holds only its index and the engine, and a click goes through Pick to
// the core of the context clicked in.
class Candidate : public fcitx::CandidateWord {
 public:
  Candidate(FcitxEngine* engine, std::size_t index, const std::string& text)
      : fcitx::CandidateWord(fcitx::Text(text)),
        m_engine(engine),
        m_index(index) {}
  void select(fcitx::InputContext* context) const override;

 private:
  FcitxEngine* m_engine;
  std::size_t m_index;
};

// Translates between Fcitx and the core. A key, a click or a reset becomes a call on the context's
// Engine, and the KeyResult goes through Perform, which edits the client's text and then redraws
// from the core's state.
class FcitxEngine : public fcitx::InputMethodEngineV2 {
 public:
  explicit FcitxEngine(fcitx::Instance* instance)
      : m_factory(
            [this](fcitx::InputContext&) { return new State(m_settings); }) {
    // Blocks until the dictionary has loaded or failed, so the first key is already read with it
    // if it loaded.
    m_settings.Reader().AwaitDictionary();
    instance->inputContextManager().registerProperty("lirnoState", &m_factory);
  }

  void keyEvent(const fcitx::InputMethodEntry&,
                fcitx::KeyEvent& event) override {
    // The core acts on presses only; a release passed on would count as a second press.
    if (event.isRelease()) return;
    fcitx::InputContext* context = event.inputContext();
    const fcitx::Key& raw = event.rawKey();
    KeyEvent key;
    key.symbol = static_cast<std::uint32_t>(raw.sym());
    key.ch = fcitx::Key::keySymToUnicode(raw.sym());
    const auto states = static_cast<std::uint32_t>(raw.states());
    key.modifiers = states & (kShift | kLock | kControl | kAlt);
    // Either bit sets kSuper, which is itself bit 26, so the core has a single bit to test.
    if (states & ((1u << 6) | (1u << 26))) key.modifiers |= kSuper;

    Surrounding surrounding;
    const bool offered = context->capabilityFlags().test(
                             fcitx::CapabilityFlag::SurroundingText) &&
                         context->surroundingText().isValid();
    // Decoded to UTF-32, so that the cursor and anchor index characters as Surrounding requires.
    // When nothing valid is offered the core gets null rather than an empty text.
    if (offered) {
      DecodeUtf8(context->surroundingText().text(), surrounding.text);
      surrounding.cursor = context->surroundingText().cursor();
      surrounding.anchor = context->surroundingText().anchor();
    }
    // The switches as the settings file has them now.
    m_settings.Refresh();
    State& state = *context->propertyFor(&m_factory);
    // Switches are copied only when the generation has moved. Each context catches up at its own
    // next key, so a change reaches idle contexts late but is not lost.
    if (state.generation != m_settings.Generation()) {
      state.core.SetSwitches(m_settings.Switches());
      state.generation = m_settings.Generation();
    }
    const KeyResult result =
        state.core.ProcessKey(key, offered ? &surrounding : nullptr);
    Perform(context, result);
    // Perform has already run by now: a key that is not handled may still carry a commit, which
    // must reach the client before the key does.
    if (result.handled) event.filterAndAccept();
  }

  void reset(const fcitx::InputMethodEntry&,
             fcitx::InputContextEvent& event) override {
    Perform(event.inputContext(), StateOf(event.inputContext()).Flush());
  }

  // Losing the input method ends the word as a reset does: Flush commits what the preedit shows.
  void deactivate(const fcitx::InputMethodEntry& entry,
                  fcitx::InputContextEvent& event) override {
    reset(entry, event);
  }

  void Pick(fcitx::InputContext* context, std::size_t index) {
    Perform(context, StateOf(context).PickCandidate(index));
  }

 private:
  Engine& StateOf(fcitx::InputContext* context) {
    return context->propertyFor(&m_factory)->core;
  }

  // Deletion comes first because deleteOffset counts from the cursor as it stood at the key press,
  // and a commit would move it. Show runs even for an empty result, since the preedit may have
  // changed without any edit.
  void Perform(fcitx::InputContext* context, const KeyResult& result) {
    if (result.deleteCount > 0) {
      context->deleteSurroundingText(
          result.deleteOffset, static_cast<unsigned int>(result.deleteCount));
    }
    if (!result.commit.empty()) context->commitString(Utf8(result.commit));
    Show(context);
  }

  // Shows the preedit and the list as the core has them.
  void Show(fcitx::InputContext* context) {
    const Engine& core = StateOf(context);
    fcitx::InputPanel& panel = context->inputPanel();
    // Starting from an empty panel makes the old preedit and list vanish when the core no longer
    // has them.
    panel.reset();
    if (!core.Preedit().empty()) {
      const std::string preedit = Utf8(core.Preedit());
      fcitx::Text text(preedit, fcitx::TextFormatFlag::Underline);
      // The cursor is a byte offset into the UTF-8 text, here its end: 12 for "привет", not 6.
      text.setCursor(static_cast<int>(preedit.size()));
      if (context->capabilityFlags().test(fcitx::CapabilityFlag::Preedit)) {
        panel.setClientPreedit(text);
      } else {
        panel.setPreedit(text);
      }
    }
    if (core.CandidatesShown()) {
      auto list = std::make_unique<fcitx::CommonCandidateList>();
      list->setPageSize(9);
      list->setLabels(
          {"1. ", "2. ", "3. ", "4. ", "5. ", "6. ", "7. ", "8. ", "9. "});
      // The index runs over the whole list, not the page: with nine to a page, the first row of
      // the second page is 9, which is what PickCandidate expects.
      for (std::size_t i = 0; i < core.Candidates().size(); ++i) {
        list->append<Candidate>(this, i, Utf8(core.Candidates()[i]));
      }
      list->setGlobalCursorIndex(static_cast<int>(core.CandidateCursor()));
      panel.setCandidateList(std::move(list));
    }
    context->updatePreedit();
    context->updateUserInterface(fcitx::UserInterfaceComponent::InputPanel);
  }

  // Declared before m_factory, so built before it and destroyed after it: the states the factory
  // makes take their reader and switches from here.
  LiveSettings m_settings;
  fcitx::FactoryFor<State> m_factory;
};

// Defined down here because it needs the complete FcitxEngine.
void Candidate::select(fcitx::InputContext* context) const {
  m_engine->Pick(context, m_index);
}

class FcitxEngineFactory : public fcitx::AddonFactory {
 public:
  fcitx::AddonInstance* create(fcitx::AddonManager* manager) override {
    return new FcitxEngine(manager->instance());
  }
};

}  // namespace
}  // namespace lirno::ime

FCITX_ADDON_FACTORY(lirno::ime::FcitxEngineFactory)
