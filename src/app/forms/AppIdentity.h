#pragma once
// The viewer's name towards the desktop: settings, icon, task bar entry.

// Names the application and gives it its icon. No display name is set:
// the window system would append it to every window title ("確認 — Kuvolia").
void SetApplicationIdentity();
