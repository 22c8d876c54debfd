#pragma once
// The commands that act on characters and their values: target setting,
// the two status commands, vanishing, giving the hero an item's effect, the
// graphic, basic animation set and animation changes, and running code.
#include "stage/flows/CmdCall.hpp"

int CmdSetTarget(CmdCall& call);    // ターゲットの設定
int CmdStatusOp(CmdCall& call);     // ステータスの操作
int CmdStateOp(CmdCall& call);      // ステータスの操作2
int CmdVanish(CmdCall& call);       // 消滅
int CmdGetItem(CmdCall& call);      // アイテムの取得
int CmdChangeGraphic(CmdCall& call);  // グラフィックの変更
int CmdChangeAnimSet(CmdCall& call);  // 基本アニメセットの変更
int CmdRunAnim(CmdCall& call);        // アニメの実行
int CmdRunCode(CmdCall& call);        // コードの実行
