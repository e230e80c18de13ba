define(function(){return {"line_id":"2006","line_name":"龙裔守护"};});/* zandrel offline sample */
