#pragma once
// The three game submenus as the main menu calls them. Each returns 7 when
// the player went back and only the submenu's own box was on the screen
// (already restored); any other result means the whole screen was used and
// the main menu builds itself anew.
namespace keltar {

class Machine;
class Services;

int BallSubmenu(Machine& m, Services& s);
int CobraSubmenu(Machine& m, Services& s);
int DiaSubmenu(Machine& m, Services& s);

}  // namespace keltar
