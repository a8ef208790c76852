#pragma once

// The boxes as screen readers see them, and the window's announcements. Qt 6.4's own interface
// for a line edit reports a text attribute run of no length at every offset, from which Orca
// builds the spoken line a character short ("1" for 18), and answers an empty accessible
// description with the tooltip, so that a wide total is read twice more. The boxes' interface
// reports one run over the whole text and the description alone. An Announcer is a notification
// to the screen reader. Installed once, after the application object: Qt asks the factory
// installed last first.
void UseBoxAccessibles();
