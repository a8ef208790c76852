/*
 * Raises the window's events over a plain text store and shows the cue after each. The event
 * procedures get this object as their window, so a text they set comes back through SetText and
 * can raise a nested Change.
 */
#include "events/cued_window.h"

#include "events/reasons.h"

CuedWindow::CuedWindow(BarAreaModel &model, BoxTextStore &texts, CueSink &cues)
    : m_model(model)
    , m_texts(texts)
    , m_cues(cues)
    , m_events(model, *this)
{ }

std::string CuedWindow::Text(Box box) const
{
    return m_texts.Text(box);
}

void CuedWindow::SetText(Box box, const std::string &text)
{
    if (!InputFor(box))
        m_resultTypedOver = false; // a Click's total, even the one the user typed there already
    if (text == m_texts.Text(box))
        return;
    // Stored before Change runs, which is given the box but not its new text.
    m_texts.Store(box, text);
    if (InputFor(box))
        Change(box);
}

void CuedWindow::Load()
{
    m_events.Load();
}

ModelResult CuedWindow::Change(Box box)
{
    if (!InputFor(box)) {
        m_resultTypedOver = true;
        return ModelResult::Success;
    }
    const ModelResult result = m_events.Change(box);
    m_cues.ShowCue(box, result, ChangeCue(box, result, *this, m_model));
    return result;
}

ModelResult CuedWindow::Click()
{
    const ModelResult result = m_events.Command1Click();
    // Read after Command1Click, so a total written through SetText has already cleared the flag.
    m_cues.ShowCue(Box::Text5, result, ClickCue(result, m_resultTypedOver, *this, m_model));
    return result;
}
