#pragma once
// The platform's entry into the native library: creates the one application object.
class AppDelegate;

namespace app {

// Creates the application object and keeps it in the single static owner; an earlier
// object is destroyed and replaced. Writes one debug line under the tag "main".
AppDelegate* platformEntry(AppDelegate* created);
AppDelegate* currentApplication();
// Destroys the held object (program exit, tests).
void releaseApplication();

}  // namespace app
